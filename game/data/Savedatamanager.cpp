/*
 * Turns the player record into a typed object graph and then into the bytes of a save file, and
 * back again, and keeps the file, its backup and the record in memory in step. Loading decodes the
 * bytes, mends impossible values, adds the entries the tables have and the record lacks, then fits
 * stage and levels to those tables. The list shapes read from a file stay beside the record, so
 * the next write carries on from them. Two members steer writing: load_refused_ blocks it
 * altogether, and file_good_ decides whether the file on disk may become the backup. The tables
 * must be live before awake runs, or the repairs that need them are skipped.
 */
#include "game/data/Savedatamanager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "game/common/Instance.h"
#include "game/data/ERDTable_Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/nrbf/DotNetList.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "platform/storage/Storage.h"
#include "platform/text/Translate.h"

using namespace bh::nrbf;

bh::Ref<Savedatamanager> Savedatamanager::instance;

namespace {

void log(const std::string& line) {
    bh::log_line("save: " + line);
}

// The member order given here is the order in which to_graph must list an object's values, since
// the values carry no names of their own.
std::shared_ptr<ClassLayout> layout(const char* name, std::vector<Member> members) {
    auto l = std::make_shared<ClassLayout>();
    l->name = name;
    l->library = Savedatamanager::kLibrary;
    l->members = std::move(members);
    return l;
}

// to_graph passes the same element name and library to add_class_list, so a member's declared type
// agrees with the list it refers to.
TypeInfo class_list(const char* element) {
    return TypeInfo::system_class(dotnet::list_type_name(element, Savedatamanager::kLibrary));
}

// --- reading helpers: find by member name, insist on the declared type -----------------------

/// Reads the members of one object; the first fault is kept in `error` and ends the reading.
struct Fields {
    const Graph& graph;
    const Object& object;
    std::string error;

    // Gives null both for a missing member and for one of another type, with the reason in
    // `error`. The type check is what lets the typed readers below call std::get without meeting
    // another alternative.
    const Value* get(const char* name, PrimitiveType type) {
        const Value* v = object.member(name);
        if (!v)
            error = std::string(object.layout->short_name()) + " has no member " + name;
        else if (v->type != type || !v->is_primitive())
            error = std::string("member ") + name + " has the wrong type";
        else
            return v;
        return nullptr;
    }
    // On failure `out` keeps the value it had; the returned pointer becomes true only when a value
    // was read.
    bool boolean(const char* name, bool& out) {
        const Value* v = get(name, PrimitiveType::Boolean);
        if (v) out = std::get<bool>(v->data);
        return v;
    }
    bool int32(const char* name, int32_t& out) {
        const Value* v = get(name, PrimitiveType::Int32);
        // The value's variant holds an Int32 as int64_t, so it is taken out wide and narrowed once
        // get has confirmed the type.
        if (v) out = static_cast<int32_t>(std::get<int64_t>(v->data));
        return v;
    }
    bool float64(const char* name, double& out) {
        const Value* v = get(name, PrimitiveType::Double);
        if (v) out = std::get<double>(v->data);
        return v;
    }
    /// The list a member refers to, none for a null member.
    bh::Result<std::optional<dotnet::ListView>> list(const char* name, Savedatamanager::ListShape& shape) {
        // Does not go through get, which accepts primitives alone. The outer Result reports a
        // broken member, the inner optional an absent list, and `shape` is written only when a
        // list was really read.
        const Value* v = object.member(name);
        if (!v) return bh::fail(std::string("UserDataClass has no member ") + name);
        if (v->is_null()) return std::optional<dotnet::ListView>{};
        auto view = dotnet::read_list(graph, *v);
        if (!view) return bh::fail(std::string("member ") + name + " " + view.error);
        shape = {view->items.size(), view->version, view->capacity};
        return std::optional<dotnet::ListView>(std::move(*view));
    }
};

// The items of a list Fields::list read; none for a null member.
const std::vector<Value>& items_of(const std::optional<dotnet::ListView>& list) {
    // Static, so that the reference returned for an absent list outlives the call.
    static const std::vector<Value> none;
    return list ? list->items : none;
}

// One null test at the caller covers a reference that leads to no object, an object that is not a
// class, and a class of another name. Only the short name is compared, not the library.
const Object* element(const Graph& g, const Value& v, std::string_view cls) {
    const Object* o = g.deref(v);
    return o && o->kind == ObjectKind::Class && o->layout->short_name() == cls ? o : nullptr;
}

/// Appends the elements of the record's list `list`, objects of class `cls`, to `out`: an object
/// listed twice stays one shared element, a null entry carries nothing to keep, and `read` fills
/// an element from its members.
template <class T, class Read>
bh::Status read_elements(const Graph& g, Fields& record, const char* list, Savedatamanager::ListShape& shape,
                         std::string_view cls, std::vector<std::shared_ptr<T>>& out, Read read) {
    auto items = record.list(list, shape);
    if (!items) return bh::fail(items.error);
    // Keyed by object id: a list referring to ids 5, 7, 5 yields elements A, B, A with two objects
    // made, and to_graph recognises the repeat by its address and writes two again.
    std::map<int32_t, std::shared_ptr<T>> objects;
    for (const Value& v : items_of(*items)) {
        if (v.is_null()) continue;
        // For an id not met before, operator[] puts in an empty pointer, which the test below
        // takes as the sign to read the object.
        auto& shared = objects[v.ref_id()];
        if (!shared) {
            const Object* o = element(g, v, cls);
            if (!o) return bh::fail(std::string(list) + " holds something other than a " + std::string(cls));
            shared = std::make_shared<T>();
            Fields fields{g, *o, {}};
            if (!read(fields, *shared)) return bh::fail(fields.error);
        }
        // Repeats are pushed too, so length and order follow the file except for the null entries
        // left out.
        out.push_back(shared);
    }
    return bh::ok();
}

}  // namespace

// A shape of size 3, version 3 and capacity 4 grown to 6 elements gets version 6 and capacity 8:
// one count for each append, and doubling until the elements fit. A shorter list counts as a
// single change and keeps its capacity.
Savedatamanager::ListShape Savedatamanager::ListShape::grown_to(size_t n) const {
    ListShape next = *this;
    // Without a change in length the version stays put, so saving an untouched list again writes
    // the same counter.
    if (n == size) return next;
    next.version += n > size ? static_cast<int32_t>(n - size) : 1;
    next.size = n;
    while (static_cast<size_t>(next.capacity) < n) next.capacity = next.capacity == 0 ? 4 : next.capacity * 2;
    return next;
}

// save() creates this folder before it writes. save_path spells the folder out again, so the two
// must change together.
std::string Savedatamanager::save_folder() {
    return bh::storage::persistent_data_path() + "/savefolder";
}

std::string Savedatamanager::save_path() {
    return bh::storage::persistent_data_path() + "/savefolder/SaveData.dat";
}

// Adds the lists and their elements first and the root's content last, because the root refers to
// the lists by the ids they get on being added. `shapes` is advanced on the way, whether or not
// the graph ever reaches the disk.
Graph Savedatamanager::to_graph(const UserDataClass& u, Shapes& shapes) {
    // Names and types must stay in step with from_graph, which looks up each member by name and
    // fails when one is absent: a member newly required there makes files written without it fail
    // to load. The layouts are static, so all objects of a class share one.
    static const auto root_layout =
        layout("UserDataClass", {{"is_BgmSoundoff", TypeInfo::of(PrimitiveType::Boolean)},
                                 {"is_EffectSoundoff", TypeInfo::of(PrimitiveType::Boolean)},
                                 {"left_rewardad_time", TypeInfo::of(PrimitiveType::Int32)},
                                 {"CurrentBowList", TypeInfo::system_class(dotnet::int32_list_type_name())},
                                 {"selectedBowNum", TypeInfo::of(PrimitiveType::Int32)},
                                 {"STRLv", TypeInfo::of(PrimitiveType::Int32)},
                                 {"STRExp", TypeInfo::of(PrimitiveType::Double)},
                                 {"castleLv", TypeInfo::of(PrimitiveType::Int32)},
                                 {"Coin", TypeInfo::of(PrimitiveType::Double)},
                                 {"stageNum", TypeInfo::of(PrimitiveType::Int32)},
                                 {"UserStageList", class_list("Userdata_PerStage")},
                                 {"UserEventList", class_list("Userdata_DefeatEventData")}});
    static const auto stage_layout =
        layout("Userdata_PerStage", {{"stageNum", TypeInfo::of(PrimitiveType::Int32)},
                                     {"defeatCount", TypeInfo::of(PrimitiveType::Int32)}});
    static const auto event_layout =
        layout("Userdata_DefeatEventData", {{"stageNum", TypeInfo::of(PrimitiveType::Int32)},
                                            {"is_activated", TypeInfo::of(PrimitiveType::Boolean)}});
    Graph g;
    g.root = g.add(Object{});  // filled last; the root must be the first object
    // An absent bow list is written as null, which is not the same as an empty list, and leaves
    // the bows' shape as it was.
    Value bows = Value::null();
    if (u.CurrentBowList) {
        shapes.bows = shapes.bows.grown_to(u.CurrentBowList->size());
        bows = Value::ref(
            dotnet::add_int32_list(g, *u.CurrentBowList, shapes.bows.version, shapes.bows.capacity));
    }
    // The same element object twice in a list stays one object in the file.
    std::map<const void*, int32_t> ids;
    // Returns one id for each list entry. Entries A, B, A give, say, 3, 4, 3 while only two
    // objects are added.
    auto add_elements = [&](const auto& list, const auto& make) {
        std::vector<int32_t> out;
        for (const auto& e : list) {
            // The 0 is a placeholder, replaced on the next line when the address is new; a known
            // address keeps the id it already has.
            auto [it, fresh] = ids.emplace(e.get(), 0);
            if (fresh) it->second = g.add(make(*e));
            out.push_back(it->second);
        }
        return out;
    };
    auto stages = add_elements(u.UserStageList, [&](const Userdata_PerStage& s) {
        Object o;
        o.layout = stage_layout;
        // Same order as the members of stage_layout.
        o.values = {Value::int32(s.stageNum), Value::int32(s.defeatCount)};
        return o;
    });
    auto events = add_elements(u.UserEventList, [&](const Userdata_DefeatEventData& e) {
        Object o;
        o.layout = event_layout;
        o.values = {Value::int32(e.stageNum), Value::boolean(e.is_activated)};
        return o;
    });
    // These sizes count list entries, not distinct objects, so an element listed twice counts
    // twice.
    shapes.stages = shapes.stages.grown_to(stages.size());
    shapes.events = shapes.events.grown_to(events.size());
    int32_t stage_list = dotnet::add_class_list(g, "Userdata_PerStage", kLibrary, stages,
                                                shapes.stages.version, shapes.stages.capacity);
    int32_t event_list = dotnet::add_class_list(g, "Userdata_DefeatEventData", kLibrary, events,
                                                shapes.events.version, shapes.events.capacity);
    Object root;
    root.layout = root_layout;
    // Follows root_layout member for member. Swapping two values of the same type, such as STRLv
    // and castleLv, would pass the type checks on loading and silently exchange them.
    root.values = {Value::boolean(u.is_BgmSoundoff),
                   Value::boolean(u.is_EffectSoundoff),
                   Value::int32(u.left_rewardad_time),
                   bows,
                   Value::int32(u.selectedBowNum),
                   Value::int32(u.STRLv),
                   Value::float64(u.STRExp),
                   Value::int32(u.castleLv),
                   Value::float64(u.Coin),
                   Value::int32(u.stageNum),
                   Value::ref(stage_list),
                   Value::ref(event_list)};
    g.objects[g.root] = std::move(root);
    return g;
}

bh::Result<std::unique_ptr<UserDataClass>> Savedatamanager::from_graph(const Graph& g, Shapes& shapes) {
    const Object* root = element(g, Value::ref(g.root), "UserDataClass");
    if (!root) return bh::fail("the root object is not a UserDataClass");
    auto u = std::make_unique<UserDataClass>(UserDataClass::AsLoaded{});
    Fields f{g, *root, {}};
    // The chain stops at the first member that fails, so f.error names that one. The fields are
    // filled directly and not through the setters, so loading raises no change events.
    if (!f.boolean("is_BgmSoundoff", u->is_BgmSoundoff) ||
        !f.boolean("is_EffectSoundoff", u->is_EffectSoundoff) ||
        !f.int32("left_rewardad_time", u->left_rewardad_time) ||
        !f.int32("selectedBowNum", u->selectedBowNum) || !f.int32("STRLv", u->STRLv) ||
        !f.float64("STRExp", u->STRExp) || !f.int32("castleLv", u->castleLv) || !f.float64("Coin", u->Coin) ||
        !f.int32("stageNum", u->stageNum))
        return bh::fail(f.error);
    auto bows = f.list("CurrentBowList", shapes.bows);
    if (!bows) return bh::fail(bows.error);
    if (*bows) {
        // An empty list in the file becomes an empty vector, which make_sound repairs; an absent
        // list it leaves alone.
        u->CurrentBowList.emplace();
        for (const Value& v : (*bows)->items) {
            // List items carry their own type, so each is checked before std::get, which throws
            // when the variant holds something else.
            if (v.type != PrimitiveType::Int32)
                return bh::fail("CurrentBowList holds a value that is not an Int32");
            u->CurrentBowList->push_back(static_cast<int32_t>(std::get<int64_t>(v.data)));
        }
    }
    if (auto read = read_elements(g, f, "UserStageList", shapes.stages, "Userdata_PerStage", u->UserStageList,
                                  [](Fields& ef, Userdata_PerStage& s) {
                                      return ef.int32("stageNum", s.stageNum) &&
                                             ef.int32("defeatCount", s.defeatCount);
                                  });
        !read)
        return bh::fail(read.error);
    if (auto read = read_elements(
            g, f, "UserEventList", shapes.events, "Userdata_DefeatEventData", u->UserEventList,
            [](Fields& ef, Userdata_DefeatEventData& e) {
                return ef.int32("stageNum", e.stageNum) && ef.boolean("is_activated", e.is_activated);
            });
        !read)
        return bh::fail(read.error);
    return u;
}

// The record has 12 members, and record, list, array and element nest four deep, so the limits
// leave room to spare. Arrays may hold 65536 elements and a whole file 262144 values; rank 1 is
// enough because a list keeps its elements in a one-dimensional array.
bh::nrbf::ReadLimits Savedatamanager::read_limits() {
    bh::nrbf::ReadLimits l;
    l.max_depth = 8;
    l.max_members = 64;
    l.max_array_length = 1 << 16;
    l.max_total_values = 1 << 18;
    l.max_string_bytes = 1 << 12;  // type names with their library, the longest strings we write
    l.max_rank = 1;
    return l;
}

// Fails in two stages: the reader rejects bytes that are no valid stream, and from_graph rejects a
// valid stream that holds something other than our record.
bh::Result<std::unique_ptr<UserDataClass>> Savedatamanager::decode(std::span<const uint8_t> bytes,
                                                                   Shapes& shapes) {
    auto r = bh::nrbf::read(bytes, read_limits());
    if (!r) return bh::fail(r.error.describe());
    return from_graph(*r.graph, shapes);
}

std::vector<uint8_t> Savedatamanager::encode(const UserDataClass& record, Shapes& shapes) {
    return bh::nrbf::write(to_graph(record, shapes)).bytes;
}

void Savedatamanager::awake() {
    // A manager that cannot claim the place reads nothing, and duplicate_ keeps its later
    // callbacks from saving or starting a second countdown.
    if (!game_common::claim_instance(*this, game_common::InstanceRule::keep_first_surviving)) {
        duplicate_ = true;
        return;
    }
    Load();
}

void Savedatamanager::start() {
    if (!duplicate_) start_routine(timeleftCor());
}

// The flag is ignored, so pausing and resuming both save. A mobile system may end a paused app
// without any quit callback, which makes the pause the last sure chance to write.
void Savedatamanager::on_application_pause(bool) {
    if (!duplicate_) save();
}

void Savedatamanager::on_application_quit() {
    if (!duplicate_) save();
}

bh::Result<std::unique_ptr<UserDataClass>> Savedatamanager::read_file(const std::string& path) {
    auto bytes = bh::storage::read_file(path, kMaxFileBytes);
    if (!bytes) return bh::fail(bytes.error);
    // Decoding can fail after some list shapes are already filled in, so it works on a local set.
    // shapes_ takes it over only with a whole record, and a broken main file leaves no trace for
    // the backup read next.
    Shapes shapes;
    auto record = decode(*bytes, shapes);
    if (record) shapes_ = shapes;
    return record;
}

// A main file that exists and opens settles the question, whatever state the backup is in; the
// backup is asked about only when there is no main file.
std::optional<std::string> Savedatamanager::save_unopenable() {
    if (auto why = bh::storage::cannot_open(save_path())) return why;
    // With no save, the backup is what the player's progress is in.
    if (bh::storage::file_exists(save_path())) return std::nullopt;
    return bh::storage::cannot_open(save_path() + ".bak");
}

// Changes only the record it is given. Load takes an empty result to mean that nothing changed,
// and otherwise logs the notes, sets the original aside and saves again.
std::vector<std::string> Savedatamanager::make_sound(UserDataClass& u) {
    std::vector<std::string> notes;
    for (auto [value, name] : {std::pair{&u.Coin, "Coin"}, std::pair{&u.STRExp, "STRExp"}}) {
        // NaN and both infinities are caught here; a finite amount passes as it is, even a
        // negative one.
        if (std::isfinite(*value)) continue;
        notes.push_back(std::string(name) + " was " + std::to_string(*value) + "; it is now 0");
        *value = 0;
    }
    if (!u.CurrentBowList) return notes;  // an absent list reads as bow 0 alone already
    std::vector<int32_t>& bows = *u.CurrentBowList;
    if (bows.empty()) {
        bows.push_back(0);
        u.selectedBowNum = 0;
        notes.push_back("CurrentBowList was empty; bow 0 is owned and selected again");
        return notes;
    }
    // Captured by reference below, because the algorithm may copy its predicate and the copies
    // must share one set. Bows 0, 3, 0, 5, 3 become 0, 3, 5 and the note reports 2 duplicates. One
    // of each number stays, so the selected bow cannot be lost this way.
    std::set<int32_t> seen;
    const size_t before = bows.size();
    std::erase_if(bows, [&seen](int32_t bow) { return !seen.insert(bow).second; });
    if (bows.size() != before)
        notes.push_back("CurrentBowList held " + std::to_string(before - bows.size()) +
                        " duplicate bows; each is kept once");
    return notes;
}

// Tries the main file, then the backup, then starts a new record; whichever path is taken,
// Userdata is set at the end.
void Savedatamanager::Load() {
    const std::string path = save_path();
    const std::string backup = path + ".bak";
    bool read_failed = false;
    // Nothing of an earlier Load may carry over. file_good_ stays false until the main file itself
    // has been read or written whole.
    file_good_ = false;
    load_notices_.clear();
    load_refused_.clear();
    if (auto why = save_unopenable()) {
        // From here on save() returns at once. The fresh record below only gives readers of
        // Userdata something to read and never reaches the disk.
        load_refused_ = *why;
        log(*why + "; the save is not corrupt, so it is left as it is");
        Userdata = std::make_unique<UserDataClass>();
        excelEnsure();
        return;
    }
    for (const std::string& left : bh::storage::remove_leftovers(path))
        log("removed " + left + ", left by an interrupted save");
    std::string loaded_from, kept;
    if (bh::storage::file_exists(path)) {
        auto record = read_file(path);
        Userdata = record ? std::move(*record) : nullptr;
        if (Userdata) {
            file_good_ = true;
            loaded_from = path;
        } else {
            read_failed = true;
            log(path + " cannot be read: " + record.error);
            // Kept aside, never deleted: the player or a later version may still recover it.
            auto moved = bh::storage::move_aside(path, ".unreadable");
            log(moved ? "moved the unreadable file to " + *moved : moved.error);
            kept = moved ? *moved : path;
        }
    }
    if (!Userdata && bh::storage::file_exists(backup)) {
        auto record = read_file(backup);
        Userdata = record ? std::move(*record) : nullptr;
        // file_good_ stays false here, so the next save writes a new main file and leaves this
        // backup in place.
        if (Userdata) {
            log("loaded the backup " + backup);
            loaded_from = backup;
        } else {
            read_failed = true;
            log("the backup " + backup + " cannot be read either: " + record.error);
        }
    }
    // `kept` is set only when a main file was there but unreadable. A missing main file with a
    // usable backup is logged, without a notice to the player.
    if (!kept.empty()) {
        load_notices_.push_back(Userdata ? bh::tr("The save could not be read: the backup was loaded.")
                                         : bh::tr("The save could not be read: a new game has started."));
        load_notices_.push_back(bh::format_text(bh::tr("The old file is kept as {0}"), {kept}));
    }
    bool resave = false;
    if (!Userdata) {
        if (read_failed) log("starting a first-run record");
        // A new record's lists have no history in a file, so their shapes start from zero.
        shapes_ = {};
        Userdata = std::make_unique<UserDataClass>();
        // The default constructor makes an empty list, not an absent one, so currentBowList() does
        // not supply bow 0 by itself and it is added here.
        auto& bows = Userdata->currentBowList();
        if (std::find(bows.begin(), bows.end(), 0) == bows.end()) bows.push_back(0);
    } else if (auto notes = make_sound(*Userdata); !notes.empty()) {
        for (const std::string& n : notes) log(loaded_from + ": " + n);
        // The original stays beside the save, and never becomes the backup of the mended one.
        auto copy = bh::storage::copy_aside(loaded_from, ".unsound");
        log(copy ? "kept the original as " + *copy : copy.error);
        file_good_ = false;
        resave = true;
        load_notices_.push_back(bh::tr("The save held values that cannot be right: they were reset."));
        if (copy) load_notices_.push_back(bh::format_text(bh::tr("The original is kept as {0}"), {*copy}));
    }
    // Entries added here do not cause a save by themselves; if the run ends before one, the next
    // load adds them again.
    excelEnsure();
    // Called ahead of the condition below: inside it, a true from the level fit would
    // short-circuit and skip the stage fit.
    const bool stage_fitted = fit_stage_to_table();
    // Mended values are written at once, so the file on disk is sound too, not only the record.
    if (fit_levels_to_table() || stage_fitted || resave) save();
}

bool Savedatamanager::fit_levels_to_table() {
    // An empty table must stop here, as its row count would make 0 the top level and lower every
    // saved level to it.
    ERDTable_Manager* tables = ERDTable_Manager::live_instance();
    if (!Userdata || !tables || !tables->per_abilitylv_Table || tables->per_abilitylv_Table->param.empty())
        return false;
    // The number of rows serves as the top level: with 100 rows a saved level 120 becomes 100,
    // while 100 stays.
    const auto top =
        static_cast<int32_t>(std::min<size_t>(tables->per_abilitylv_Table->param.size(), INT32_MAX));
    bool changed = false;
    for (auto [level, name] :
         {std::pair{&Userdata->STRLv, "STR"}, std::pair{&Userdata->castleLv, "column"}}) {
        // Only levels that are too high are lowered here; the record's getters already read
        // anything below 1 as 1.
        if (*level <= top) continue;
        log(std::string("the record's ") + name + " level " + std::to_string(*level) +
            " is past the ability table's last row; it is now " + std::to_string(top));
        load_notices_.push_back(bh::format_text(
            level == &Userdata->STRLv
                ? bh::tr("The saved STR level is past this game's last one: it is now Lv {0}")
                : bh::tr("The saved column level is past this game's last one: it is now Lv {0}"),
            {std::to_string(top)}));
        *level = top;
        changed = true;
    }
    return changed;
}

bool Savedatamanager::fit_stage_to_table() {
    ERDTable_Manager* tables = ERDTable_Manager::live_instance();
    if (!Userdata || !tables || !tables->stageTable || tables->stageTable->param.empty()) return false;
    const auto& rows = tables->stageTable->param;
    const int32_t stage = Userdata->Get_stageNum();
    // A row marked isLast counts as a match too, so a player who stands on it is left there.
    if (std::any_of(rows.begin(), rows.end(), [stage](const auto& r) { return r.stageNum == stage; }))
        return false;
    // The nearest playable row below the stage (past the end: the last one to play), else the first.
    int32_t lowest = rows.front().stageNum, below = INT32_MIN;
    // With rows 0, 1, 2 and a row 3 marked isLast, a saved stage 9 becomes 2. A saved stage -4 has
    // no row below it, so `below` keeps its starting value and the lowest row, 0, is taken.
    for (const auto& r : rows) {
        lowest = std::min(lowest, r.stageNum);
        if (!r.isLast && r.stageNum < stage) below = std::max(below, r.stageNum);
    }
    const int32_t fitted = below == INT32_MIN ? lowest : below;
    log("the record's stage " + std::to_string(stage) +
        " has no row in the stage table; playing on from stage " + std::to_string(fitted));
    Userdata->stageNum = fitted;  // before any screen listens: nothing to raise yet
    // Stages count from 0 in the data and from 1 on screen, so stage 2 is shown as STAGE 3.
    // Widening before the addition keeps the largest stage number from overflowing.
    load_notices_.push_back(
        bh::format_text(bh::tr("The saved stage is not in this game: you play on from STAGE {0}"),
                        {std::to_string(static_cast<int64_t>(fitted) + 1)}));
    return true;
}

// Existing entries are neither changed nor removed, so defeat counts survive a change of the
// tables. A missing table skips only its own half.
void Savedatamanager::excelEnsure() {
    ERDTable_Manager* tables = ERDTable_Manager::live_instance();
    if (!Userdata || !tables) return;
    if (tables->stageTable) {
        for (const auto& row : tables->stageTable->param) {
            if (Userdata->is_userstagedata_exist(row.stageNum)) continue;
            auto entry = std::make_shared<Userdata_PerStage>();
            entry->stageNum = row.stageNum;
            Userdata->UserStageList.push_back(std::move(entry));
        }
    }
    if (tables->stagedefeatevent_table) {
        for (const auto& row : tables->stagedefeatevent_table->param) {
            if (Userdata->is_userdefeateventdata_exist(row.stageNum)) continue;
            auto entry = std::make_shared<Userdata_DefeatEventData>();
            entry->stageNum = row.stageNum;
            Userdata->UserEventList.push_back(std::move(entry));
        }
    }
}

void Savedatamanager::save() {
    if (!load_refused_.empty()) return;  // the file we could not open is left exactly as it is
    const std::string folder = save_folder();
    if (auto made = bh::storage::create_directory(folder); !made) {
        last_save_error_ = made.error;
        log("the record was not saved: " + made.error);
        return;
    }
    if (!Userdata) return;
    const std::string path = save_path();
    // Encoding advances the shapes, so it is given a copy: after a failed write shapes_ must still
    // describe the file that is on disk.
    Shapes shapes = shapes_;
    auto bytes = encode(*Userdata, shapes);
    // Only a file we know to be good may become the backup, never one we could not read.
    auto written = bh::storage::replace_file_atomically(path, bytes, file_good_ ? path + ".bak" : "");
    if (!written) {
        last_save_error_ = written.error;
        log(std::string("the record was not saved") + (file_good_ ? ", the previous file is kept: " : ": ") +
            written.error);
        bh::trace(world(), "save_failed", {{"path", path}, {"error", written.error}});
        return;
    }
    // Taken over only after the write succeeded. Following a start from the backup, the first save
    // leaves the .bak file alone, and the second turns the first one's file into the new backup.
    last_save_error_.clear();
    shapes_ = shapes;
    file_good_ = true;
    bh::trace(world(), "save", {{"path", path}});
}

// Counts before it waits: a cooldown of 3 reads 2 at once, 1 after a second and 0 after two. The
// loop goes on at 0 without raising events, so a cooldown set later is counted down as well.
bh::Routine Savedatamanager::timeleftCor() {
    for (;;) {
        if (Userdata && Userdata->Get_left_rewardad_time() > 0)
            Userdata->Set_left_rewardad_time(Userdata->Get_left_rewardad_time() - 1);
        co_await bh::wait_seconds(1.0f);
    }
}
