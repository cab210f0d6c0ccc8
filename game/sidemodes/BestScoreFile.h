#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/Result.h"

/// A side mode's best result: one number on one line, in a small file of its own in the data
/// folder beside the save folder, so the save file's layout is left alone. The file is replaced
/// atomically, so a crash leaves the old best or the new one, never half a number.
class BestScoreFile {
  public:
    /// How one mode writes its best.
    struct Format {
        /// The file's name in the data folder ("duel_best.txt").
        std::string file;
        /// Written before the number ("best "), or empty.
        std::string prefix;
        /// Digits after the point; 0 keeps whole numbers only.
        int decimals = 0;
        /// The largest value taken as a best; anything beyond is a damaged file.
        double max = 0;
    };
    /// A best score is a few bytes: a larger file is refused before it is read.
    static constexpr size_t kMaxBytes = 256;

    /// `path` empty: the format's file in the data folder, found when the file is used.
    explicit BestScoreFile(Format format, std::string path = {});

    std::string path() const;
    /// The stored best; none when there is no file yet. A file that is too large, cannot be read
    /// or holds anything but one number in range is moved aside, so nothing overwrites it, and the
    /// load fails naming the file, what was wrong, and where it was kept.
    bh::Result<std::optional<double>> load();
    /// `value` as the file keeps it (rounded to the format's decimals): compare bests with this.
    double kept(double value) const;
    /// Replaces the file with kept(value). A damaged file that could not be moved aside when it was
    /// read is moved aside first, or the best is not written.
    bh::Status store(double value);

  private:
    std::optional<double> parse(std::string text) const;

    Format format_;
    std::string path_;
    bool damaged_ = false;
};
