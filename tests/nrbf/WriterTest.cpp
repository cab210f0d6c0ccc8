/*
 * Builds small object graphs by hand, serializes them with the NRBF writer, and checks the bytes
 * either against reference files or by reading them back. Objects refer to each other by integer
 * id, so the builders add strings and elements first and pass the resulting ids to whatever holds
 * them. One pair of helpers makes items for the comparisons with .NET output. Another builds a
 * save-shaped graph for the round-trip, record-order and truncation tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "nrbf/NrbfTestSupport.h"
#include "platform/nrbf/DotNetList.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

using namespace bh::nrbf;
using nrbf_test::sample;

namespace {

// Goes into both the item layout and the list's element type, so the two name the same assembly.
const std::string kLib = "Samples, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Member order matters here: add_item fills its values by position, not by name. Tests create one
// layout and share it between their items.
std::shared_ptr<ClassLayout> item_layout() {
    auto l = std::make_shared<ClassLayout>();
    l->name = "SampleNs.Item";
    l->library = kLib;
    l->members = {{"id", TypeInfo::of(PrimitiveType::Int32)},
                  {"name", {BinaryType::String, PrimitiveType::Null, {}, {}}},
                  {"weight", TypeInfo::of(PrimitiveType::Single)},
                  {"owned", TypeInfo::of(PrimitiveType::Boolean)}};
    return l;
}

// Adds two objects, first the name string and then the item that refers to it, and returns the
// item's id. The values must stay in the order of the layout's members.
int32_t add_item(Graph& g, const std::shared_ptr<ClassLayout>& layout, int32_t id, const char* name, double w,
                 bool owned) {
    Object s;
    s.kind = ObjectKind::String;
    s.text = name;
    int32_t name_id = g.add(std::move(s));
    Object o;
    o.layout = layout;
    o.values = {Value::int32(id), Value::ref(name_id), {PrimitiveType::Single, w}, Value::boolean(owned)};
    return g.add(std::move(o));
}

// A graph shaped like the game's save: a root with primitives and three lists.
Graph save_like(size_t stages, int32_t capacity_extra) {
    Graph g;
    const std::string lib = "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    auto stage = std::make_shared<ClassLayout>();
    stage->name = "Stage";
    stage->library = lib;
    stage->members = {{"stageNum", TypeInfo::of(PrimitiveType::Int32)},
                      {"defeatCount", TypeInfo::of(PrimitiveType::Int32)}};
    auto root_layout = std::make_shared<ClassLayout>();
    root_layout->name = "Root";
    root_layout->library = lib;
    root_layout->members = {{"flag", TypeInfo::of(PrimitiveType::Boolean)},
                            {"bows", TypeInfo::system_class(dotnet::int32_list_type_name())},
                            {"coin", TypeInfo::of(PrimitiveType::Double)},
                            {"stages", TypeInfo::system_class(dotnet::list_type_name("Stage", lib))}};
    // Filled in outside the graph, because its values need list ids that do not exist yet.
    Object root;
    root.layout = root_layout;
    g.root = g.add(Object{});  // placeholder so the root keeps id 1
    std::vector<int32_t> bows = {0, 3};
    int32_t bow_list = dotnet::add_int32_list(g, bows, 2, dotnet::grown_capacity(bows.size()));
    std::vector<int32_t> elements;
    for (size_t i = 0; i < stages; ++i) {
        Object e;
        e.layout = stage;
        // defeatCount runs 0, 1, 2, 0, 1 for five stages, so from the fourth stage on it differs
        // from stageNum and swapped members would show up.
        e.values = {Value::int32(static_cast<int32_t>(i)), Value::int32(static_cast<int32_t>(i % 3))};
        elements.push_back(g.add(std::move(e)));
    }
    // Five stages grow to a capacity of 8, so an extra of 200 gives 208 slots, of which 203 are
    // null.
    int32_t capacity = dotnet::grown_capacity(stages) + capacity_extra;
    int32_t stage_list =
        dotnet::add_class_list(g, "Stage", lib, elements, static_cast<int32_t>(stages), capacity);
    root.values = {Value::boolean(true), Value::ref(bow_list), Value::float64(1234), Value::ref(stage_list)};
    // Replaces the placeholder under the same id, which leaves g.root valid.
    g.objects[g.root] = std::move(root);
    return g;
}

}  // namespace

TEST(NrbfWriter, SmallRecordMatchesTheHandAssembledFile) {
    Graph g;
    auto layout = std::make_shared<ClassLayout>();
    layout->name = "Tiny";
    layout->library = "L";
    layout->members = {{"a", TypeInfo::of(PrimitiveType::Int32)},
                       {"b", TypeInfo::of(PrimitiveType::Boolean)},
                       {"s", {BinaryType::String, PrimitiveType::Null, {}, {}}},
                       {"n", {BinaryType::Object, PrimitiveType::Null, {}, {}}}};
    Object s;
    s.kind = ObjectKind::String;
    // In UTF-8 the accented letter takes two bytes, so this text has two characters but three
    // bytes.
    s.text = "h\u00e9";
    Object tiny;
    tiny.layout = layout;
    g.root = 10;  // the writer renumbers from 1
    // Refers to id 11 before that object is stored; a reference is just a number at this point.
    tiny.values = {Value::int32(5), Value::boolean(true), Value::ref(11), Value::null()};
    g.objects[10] = tiny;
    g.objects[11] = s;
    auto w = write(g);
    ASSERT_TRUE(w) << w.error;
    EXPECT_EQ(w.bytes, nrbf_test::load(std::string(BOWHOLD_TEST_DATA_DIR) + "/nrbf/tiny.bin"));
}

// Graphs built the way the game builds its lists come out byte for byte as .NET wrote them.
TEST(NrbfWriter, ListsMatchTheDotNetSerializerByteForByte) {
    if (!nrbf_test::mono_available()) GTEST_SKIP() << "mcs and mono are not installed; run scripts/setup";
    {
        Graph g;
        // Five items sit in a backing array of 8, so the expected file also holds the three unused
        // slots as zeros.
        std::vector<int32_t> items = {10, 20, 30, 40, 50};
        g.root = dotnet::add_int32_list(g, items, 5, dotnet::grown_capacity(items.size()));
        EXPECT_EQ(write(g).bytes, sample("list_int_5_added.bin"));
    }
    {
        Graph g;
        g.root = dotnet::add_int32_list(g, {}, 0, 0);
        EXPECT_EQ(write(g).bytes, sample("list_int_empty.bin"));
    }
    {
        // One element in a list of capacity 4: a run of three nulls.
        Graph g;
        auto layout = item_layout();
        std::vector<int32_t> e = {add_item(g, layout, 3, "x", 0, false)};
        g.root = dotnet::add_class_list(g, "SampleNs.Item", kLib, e, 1, dotnet::grown_capacity(1));
        EXPECT_EQ(write(g).bytes, sample("list_class_1.bin"));
    }
}

TEST(NrbfWriter, TwoTrailingNullsAreTwoObjectNullRecords) {
    if (!nrbf_test::mono_available()) GTEST_SKIP() << "mcs and mono are not installed; run scripts/setup";
    Graph g;
    auto layout = item_layout();
    // 0.1f is rounded to single precision before it widens to the double parameter, so narrowing
    // it back loses nothing.
    std::vector<int32_t> e = {add_item(g, layout, 1, "bow", 1.5, true),
                              add_item(g, layout, 2, "arrow", 0.1f, false)};
    g.root = dotnet::add_class_list(g, "SampleNs.Item", kLib, e, 2, 4);
    auto bytes = write(g).bytes;
    auto dotnet_bytes = sample("list_class_2.bin");
    // .NET folds the pair into ObjectNullMultiple256(2); we write ObjectNull twice, same length.
    ASSERT_EQ(bytes.size(), dotnet_bytes.size());
    // Finds where the null records start. The size check above must come first, since
    // std::mismatch reads as many bytes from the second range as the first one has.
    auto at = static_cast<size_t>(std::mismatch(bytes.begin(), bytes.end(), dotnet_bytes.begin()).first -
                                  bytes.begin());
    // Also stops the test if the outputs are identical, when the index would be one past the end.
    ASSERT_LT(at + 1, bytes.size());
    EXPECT_EQ(dotnet_bytes[at], 0x0d);
    EXPECT_EQ(dotnet_bytes[at + 1], 0x02);
    EXPECT_EQ(bytes[at], 0x0a);
    EXPECT_EQ(bytes[at + 1], 0x0a);
    // Patches in the folded form, a record type followed by a count of 2, so the final comparison
    // proves that nothing else differs.
    bytes[at] = 0x0d, bytes[at + 1] = 0x02;
    EXPECT_EQ(bytes, dotnet_bytes);
}

TEST(NrbfWriter, RoundTripsCapacityAboveCountAndEveryNullRunForm) {
    // Three slots are already empty without any extra, so the null runs go from 3 to 1003. A run
    // of 203 still fits a one-byte count, while 258 and longer need the wider record.
    for (int32_t extra : {0, 1, 2, 3, 200, 255, 256, 1000}) {
        SCOPED_TRACE(extra);
        Graph g = save_like(5, extra);
        auto w = write(g);
        ASSERT_TRUE(w) << w.error;
        auto r = read(w.bytes);
        ASSERT_TRUE(r) << r.error.describe();
        auto stages = dotnet::read_list(*r.graph, *r.graph->root_object()->member("stages"));
        ASSERT_TRUE(stages) << stages.error;
        ASSERT_EQ(stages->items.size(), 5u);
        EXPECT_EQ(stages->capacity, 8 + extra);
        for (size_t i = 0; i < 5; ++i) {
            const Object* e = r.graph->deref(stages->items[i]);
            // The reader holds an Int32 member as int64_t, so asking for int32_t here would throw.
            EXPECT_EQ(std::get<int64_t>(e->member("stageNum")->data), static_cast<int64_t>(i));
            EXPECT_EQ(std::get<int64_t>(e->member("defeatCount")->data), static_cast<int64_t>(i % 3));
        }
        EXPECT_EQ(write(*r.graph).bytes, w.bytes);  // a second write is identical
    }
}

TEST(NrbfWriter, RecordOrderIsBreadthFirstWithOneIdCounter) {
    auto w = write(save_like(2, 0));
    auto r = read(w.bytes);
    ASSERT_TRUE(r);
    // root 1, library 2, lists 3 and 4, arrays 5 and 6, elements 7 and 8.
    std::vector<int32_t> ids;
    for (auto& [id, o] : r.graph->objects) ids.push_back(id);
    // Id 2 is absent because the library takes a number from the same counter but is not an
    // object.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8}));
    // The header is one type byte and four 32-bit integers, 17 bytes in all, so index 17 is the
    // first byte after it.
    EXPECT_EQ(w.bytes[17], 0x0c);  // the library comes straight after the header
    EXPECT_EQ(r.graph->find(8)->layout, r.graph->find(7)->layout);  // written as ClassWithId
}

TEST(NrbfWriter, EveryTruncationOfASaveIsRefusedCleanly) {
    auto bytes = write(save_like(10, 0)).bytes;
    // Starts with an empty file and ends with one that lacks only its last byte.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        auto r = read(cut);
        ASSERT_FALSE(r) << "a file cut to " << n << " bytes was accepted";
        // The offset may equal n, which points at the end of the cut input, but not lie beyond it.
        EXPECT_LE(r.error.offset, n);
        EXPECT_FALSE(r.error.message.empty());
    }
}
