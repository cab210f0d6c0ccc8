#pragma once
#include <string>

/// The duel's best score, in a small file of its own in the data folder (one whole number), apart
/// from the save file, whose layout it leaves alone.
class DuelBestScore {
  public:
    /// `<data folder>/duel_best.txt`.
    static std::string path();

    /// The stored best; 0 when there is none yet. A file holding anything but one whole number
    /// from 0 up is named in `error` and counts as 0; it is moved aside before a new best
    /// replaces it, so nothing stored is lost.
    int load(std::string& error);
    /// Replaces the file atomically with `score`; false with the reason in `error`.
    bool save(int score, std::string& error);

  private:
    bool unreadable_ = false;
};
