#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/UserDataClass.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/core/Routine.h"
#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Reader.h"

/// Owns the player record for the whole run: reads it (or makes a first-run record) at creation,
/// repairs it against the design tables, writes it on every pause, resume and quit (and when a
/// battle's payout ends or a screen is left, so a crash loses little), and counts the
/// rewarded-ad cooldown down once a second. One live manager survives scene loads; a duplicate
/// destroys its own object at creation.
class Savedatamanager : public bh::Component {
  public:
    /// The library name our save files give the game's classes.
    static constexpr const char* kLibrary = "Bowhold, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// A save larger than this is refused unread: a real record of every stage is a few KiB.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    /// What a save may hold, far tighter than the reader's general limits.
    static bh::nrbf::ReadLimits read_limits();

    /// What the file said about one list, so that later writes carry on its capacity and counter.
    struct ListShape {
        size_t size = 0;
        int32_t version = 0;
        int32_t capacity = 0;
        /// The shape after the list changed from `size` elements to n by appends, as .NET grows it.
        ListShape grown_to(size_t n) const;
    };
    struct Shapes {
        ListShape bows, stages, events;
    };

    std::unique_ptr<UserDataClass> Userdata;
    static bh::Ref<Savedatamanager> instance;

    void awake() override;
    void start() override;
    void on_application_pause(bool paused) override;
    void on_application_quit() override;

    /// Reads the record from the save file (falling back to the backup, then to a first-run
    /// record), then repairs it with excelEnsure.
    void Load();
    /// Writes the record atomically, keeping the previous good file as SaveData.dat.bak. A failure
    /// is logged and kept in last_save_error until a later save succeeds.
    void save();
    /// Why the last save failed; empty when it succeeded (or none was tried).
    const std::string& last_save_error() const { return last_save_error_; }
    /// Why the save on disk (or, without one, its backup) cannot be opened at all, or nothing. Such a file
    /// (one of another user, or one we may not read) says nothing about its contents: it is left as it is and
    /// the game does not start, rather than begin again over a good record.
    static std::optional<std::string> save_unopenable();
    /// Set when Load met such a file: nothing is written for the rest of the run, which must end.
    const std::string& load_refused() const { return load_refused_; }
    /// Brings the values no record may hold to sound ones: a coin count or EXP that is not a finite
    /// number becomes 0, an empty bow list owns and selects bow 0 again, and a bow owned twice is
    /// kept once. Every other value stays as it was. Returns one line per change.
    static std::vector<std::string> make_sound(UserDataClass& record);
    /// Appends the stage and defeat-event entries the tables have and the record lacks.
    void excelEnsure();
    /// A stage the stage table has no row for (a record from another version, a hand-edited
    /// file) would leave the main screen unable to start any battle: such a stage becomes the
    /// nearest one the table has (the first for a stage below it, the last playable one past its
    /// end), with a notice for the player. True when it changed the stage.
    bool fit_stage_to_table();
    /// Likewise STR and column levels past the ability table's last row, where arrows would deal
    /// nothing: they become the last row's level. True when one changed.
    bool fit_levels_to_table();
    /// What loading the record changed that the player should be told of, once, on screen.
    const std::vector<std::string>& load_notices() const { return load_notices_; }
    /// Counts left_rewardad_time down by one at once and then once a second, stopping at 0.
    bh::Routine timeleftCor();

    static std::string save_folder();
    static std::string save_path();

    /// The record as an object graph, list shapes carried on from `shapes` and updated to what is
    /// written.
    static bh::nrbf::Graph to_graph(const UserDataClass& record, Shapes& shapes);
    /// The record a graph holds; fails, naming the member at fault, unless its root is a
    /// UserDataClass of the members and types we write.
    static bh::Result<std::unique_ptr<UserDataClass>> from_graph(const bh::nrbf::Graph& graph,
                                                                 Shapes& shapes);
    /// Bytes of a save file to a record; a failure carries the reader's offset.
    static bh::Result<std::unique_ptr<UserDataClass>> decode(std::span<const uint8_t> bytes, Shapes& shapes);
    static std::vector<uint8_t> encode(const UserDataClass& record, Shapes& shapes);

  private:
    bool duplicate_ = false;
    bool file_good_ = false;  // the file on disk is one we read or wrote successfully
    std::string last_save_error_;
    std::string load_refused_;
    std::vector<std::string> load_notices_;
    Shapes shapes_;

    bh::Result<std::unique_ptr<UserDataClass>> read_file(const std::string& path);
};
