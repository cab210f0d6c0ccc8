/*
 * Tests the reader of .NET's binary serialization format on files a real serializer wrote and on
 * streams made by hand. A table pairs each chosen sample with a check on the graph that read
 * returns; comparing reference ids there shows that shared objects stay shared. A second test
 * writes each graph out and reads it again. The remaining tests build bad streams, and expect a
 * refusal that gives the right reason instead of a crash or a huge allocation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "nrbf/NrbfTestSupport.h"
#include "platform/nrbf/DotNetList.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

using namespace bh::nrbf;
using nrbf_test::sample;

namespace {

// A missing member gives -999, which no check expects, so it fails as a plain mismatch. A value of
// another type makes std::get throw, which also fails the test.
int64_t i64(const Value* v) {
    return v ? std::get<int64_t>(v->data) : -999;
}
// Handles null and objects that are not strings by returning a text that no check expects, so the
// failure message says what went wrong.
std::string text(const Graph& g, const Value* v) {
    const Object* o = v ? g.deref(*v) : nullptr;
    return o && o->kind == ObjectKind::String ? o->text : "<not a string>";
}
// Takes the whole stored array, including the slots past a list's size. The array must not be
// null.
std::vector<int64_t> ints(const Object* array) {
    std::vector<int64_t> out;
    for (auto& v : array->values) out.push_back(std::get<int64_t>(v.data));
    return out;
}

struct SampleCase {
    const char* file;
    // An ASSERT inside a check returns from that check alone, so the samples after it still run.
    std::function<void(const Graph&)> check;
};

// Every sample file reads, and the content that file was made to show is there.
const SampleCase kSamples[] = {
    {"list_int_5_added.bin",
     [](const Graph& g) {
         auto list = dotnet::read_list(g, Value::ref(g.root));
         ASSERT_TRUE(list) << list.error;
         EXPECT_EQ(list->items.size(), 5u);
         EXPECT_EQ(std::get<int64_t>(list->items[4].data), 50);
         // A .NET list starts with 4 slots and doubles, so five items sit in 8. Each addition
         // raises the version by one, which gives 5.
         EXPECT_EQ(list->capacity, 8);
         EXPECT_EQ(list->version, 5);
     }},
    {"list_int_mutated.bin",
     [](const Graph& g) {
         const Object* items = g.deref(*g.root_object()->member("_items"));
         // One item is left, but the removed ones still stand in the slots behind it. The reader
         // must return the slots as stored, not cut them to the size.
         EXPECT_EQ(ints(items), (std::vector<int64_t>{5, 3, 3, 0}));
         EXPECT_EQ(i64(g.root_object()->member("_size")), 1);
         EXPECT_EQ(i64(g.root_object()->member("_version")), 7);
     }},
    {"class_array_300_nulls.bin",
     [](const Graph& g) {
         const Object* a = g.root_object();
         // One object, 300 nulls and the same object again make 302. The last slot has the id of
         // the first, which shows that a run of nulls moves the position on by its full length.
         ASSERT_EQ(a->values.size(), 302u);
         EXPECT_TRUE(a->values[0].is_ref());
         EXPECT_TRUE(a->values[300].is_null());
         EXPECT_EQ(a->values[301].ref_id(), a->values[0].ref_id());
     }},
    {"nulls_255.bin", [](const Graph& g) { EXPECT_EQ(g.root_object()->values.size(), 257u); }},
    {"nulls_256.bin",
     [](const Graph& g) {
         auto& v = g.root_object()->values;
         // A run of 256 nulls is the first that a one-byte count cannot hold, so it uses the
         // record with a four-byte count; the 255 of the sample above is the last that fits. Slot
         // 256 is the final null and slot 257 the object after the run.
         ASSERT_EQ(v.size(), 258u);
         EXPECT_TRUE(v[256].is_null());
         EXPECT_TRUE(v[257].is_ref());
     }},
    {"save_root.bin",
     [](const Graph& g) {
         const Object* r = g.root_object();
         EXPECT_EQ(i64(r->member("coins")), 1234);
         EXPECT_EQ(std::get<double>(r->member("volume")->data), 0.75);
         EXPECT_EQ(text(g, r->member("playerName")), "Robin");
         // Equal ids mean that both members point at one string object, not at two with the same
         // text.
         EXPECT_EQ(r->member("nickname")->ref_id(), r->member("playerName")->ref_id());
         EXPECT_TRUE(r->member("nullList")->is_null());
         auto items = dotnet::read_list(g, *r->member("items"));
         ASSERT_TRUE(items) << items.error;
         ASSERT_EQ(items->items.size(), 3u);
         EXPECT_EQ(items->items[0].ref_id(), r->member("favourite")->ref_id());
         const Object* kind = g.deref(*r->member("kind"));
         // An enum is stored as an object with a single field of this name.
         EXPECT_EQ(i64(kind->member("value__")), 2);
     }},
    {"long_string.bin",
     [](const Graph& g) {
         // The two last characters take 2 and 3 bytes in UTF-8, so the text is 205 bytes long.
         // That is over 127 and needs a length prefix of two bytes.
         EXPECT_EQ(text(g, g.root_object()->member("name")), std::string(200, 'a') + "\u00e9\u20ac");
     }},
    {"holder_edge.bin",
     [](const Graph& g) {
         const Object* r = g.root_object();
         // Two different lists share one backing array, and reading must not split it into copies.
         EXPECT_EQ(g.deref(*r->member("a"))->member("_items")->ref_id(),
                   g.deref(*r->member("b"))->member("_items")->ref_id());
         EXPECT_TRUE(r->member("nullStr")->is_null());
     }},
    {"cycle.bin", [](const Graph& g) { EXPECT_EQ(g.root_object()->member("Next")->ref_id(), g.root); }},
    {"string_array.bin",
     [](const Graph& g) {
         auto& v = g.root_object()->values;
         ASSERT_EQ(v.size(), 7u);
         EXPECT_EQ(text(g, &v[0]), "first");
         EXPECT_TRUE(v[1].is_null());
         EXPECT_TRUE(v[5].is_null());
         EXPECT_EQ(v[6].ref_id(), v[0].ref_id());
     }},
    {"primitives.bin",
     [](const Graph& g) {
         const Object* r = g.root_object();
         // Too large for a signed 64-bit integer, so it must come back in the unsigned type.
         EXPECT_EQ(std::get<uint64_t>(r->member("u64")->data), 17446744973709521615ull);
         EXPECT_EQ(i64(r->member("i64")), -9000000000000000000ll);
         // A decimal is kept as text, because a double could not hold these 28 digits.
         EXPECT_EQ(std::get<std::string>(r->member("dec")->data), "4310865659943.575646355933126");
     }},
    {"binary_arrays.bin",
     [](const Graph& g) {
         const Object* rect = g.deref(*g.root_object()->member("rectOffset"));
         EXPECT_EQ(rect->shape, ArrayShape::RectangularOffset);
         EXPECT_EQ(rect->lengths, (std::vector<int32_t>{5, 5}));
         // With length 5 and lower bound 1, the indexes in each dimension run from 1 to 5.
         EXPECT_EQ(rect->lower_bounds, (std::vector<int32_t>{1, 1}));
         EXPECT_EQ(g.deref(*g.root_object()->member("jagged"))->values.size(), 5u);
     }},
};

}  // namespace

TEST(NrbfReader, ReadsEverySampleAndWhatItShows) {
    if (!nrbf_test::mono_available()) GTEST_SKIP() << "mcs and mono are not installed; run scripts/setup";
    for (const auto& c : kSamples) {
        SCOPED_TRACE(c.file);
        auto bytes = sample(c.file);
        // A file that cannot be opened loads as no bytes; this reports that case before the reader
        // complains about the header.
        ASSERT_FALSE(bytes.empty());
        auto r = read(bytes);
        ASSERT_TRUE(r) << r.error.describe();
        c.check(*r.graph);
    }
}

// Every file the serializer wrote reads, and survives a write and a second read with the same
// object count.
TEST(NrbfReader, EverySampleFileReadsAndRewrites) {
    if (!nrbf_test::mono_available()) GTEST_SKIP() << "mcs and mono are not installed; run scripts/setup";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(nrbf_test::samples_dir())) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto r = read(nrbf_test::load(entry.path().string()));
        ASSERT_TRUE(r) << r.error.describe();
        auto w = write(*r.graph);
        ASSERT_TRUE(w) << w.error;
        auto again = read(w.bytes);
        ASSERT_TRUE(again) << again.error.describe();
        EXPECT_EQ(again.graph->objects.size(), r.graph->objects.size());
    }
    // Has to follow the number of files the sample program writes, and fails if some were not
    // produced.
    EXPECT_EQ(files, 30);
}

namespace {

// Seventeen bytes long, so the first record that a case appends begins at offset 17.
std::vector<uint8_t> header() {
    return {0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0};
}
std::vector<uint8_t> cat(std::vector<uint8_t> a, std::initializer_list<uint8_t> b) {
    a.insert(a.end(), b);
    return a;
}

struct Hostile {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* expected;  // part of the message
    // Counted from the start of the stream. It can be the start of a record or a place inside one:
    // in the duplicate id case the first string fills bytes 17 to 23, so the second record, which
    // repeats the id, starts at 24.
    size_t offset;
};

}  // namespace

TEST(NrbfReader, RefusesHostileStreamsWithOffsetAndReason) {
    // Each stream should break one rule, so that message and offset can be tied to it. In the null
    // run case three nulls are put into an array of two. The array that lacks room claims 65536
    // elements while the stream ends right after its header, so it must be refused by comparing
    // the length with the bytes left.
    const Hostile cases[] = {
        {"version 2.0", {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 0, 0, 0, 0, 0, 0, 0x0b}, "only 1.0", 9},
        {"not a header", {0x0b}, "serialization header", 0},
        {"root id 0", {0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 0x0b}, "id 0", 1},
        {"object id 0", cat(header(), {0x06, 0, 0, 0, 0, 1, 'x', 0x0b}), "id 0", 17},
        {"duplicate id", cat(header(), {0x06, 1, 0, 0, 0, 1, 'x', 0x06, 1, 0, 0, 0, 1, 'y', 0x0b}),
         "used twice", 24},
        {"dangling reference", cat(header(), {0x10, 1, 0, 0, 0, 1, 0, 0, 0, 0x09, 7, 0, 0, 0, 0x0b}),
         "no record defines", 26},
        {"overlong UTF-8", cat(header(), {0x06, 1, 0, 0, 0, 2, 0xc0, 0xaf, 0x0b}), "UTF-8", 23},
        {"surrogate in UTF-8", cat(header(), {0x06, 1, 0, 0, 0, 3, 0xed, 0xa0, 0x80, 0x0b}), "UTF-8", 23},
        {"huge string length", cat(header(), {0x06, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07}),
         "more than the limit", 22},
        {"too long length prefix", cat(header(), {0x06, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x7f}), "31 bits",
         22},
        {"huge primitive array", cat(header(), {0x0f, 1, 0, 0, 0, 0x00, 0x00, 0xf0, 0x0f, 0x08}), "length",
         17},
        {"array claiming room it lacks", cat(header(), {0x0f, 1, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 0x08}),
         "room", 17},
        {"null run past the array", cat(header(), {0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0d, 3, 0x0b}),
         "does not fit", 26},
        {"null run as a member", cat(header(), {0x02, 1, 0, 0, 0, 1, 'C', 1, 0, 0, 0, 1, 'm', 0x0d, 3, 0x0b}),
         "class member", 30},
        {"unknown layout", cat(header(), {0x01, 1, 0, 0, 0, 9, 0, 0, 0, 0x0b}), "class id 9", 17},
        {"unknown library", cat(header(), {0x03, 1, 0, 0, 0, 1, 'C', 0, 0, 0, 0, 5, 0, 0, 0, 0x0b}),
         "library id 5", 28},
        {"remoting call", cat(header(), {0x15, 0x0b}), "remoting", 17},
        {"no message end", cat(header(), {0x06, 1, 0, 0, 0, 1, 'x'}), "no message end", 24},
        {"reference at top level", cat(header(), {0x09, 1, 0, 0, 0, 0x0b}), "top level", 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = read(c.bytes);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error.message.find(c.expected), std::string::npos) << r.error.describe();
        // The message is matched in part, so its wording may change around the expected words, but
        // the offset must be exact.
        EXPECT_EQ(r.error.offset, c.offset) << r.error.describe();
    }
}

TEST(NrbfReader, DeepNestingIsRefusedNotRecursed) {
    // 100 000 object arrays each holding the next one inline: the reader must stop at its depth
    // limit instead of running out of stack.
    auto bytes = header();
    // Each 9-byte record is an array of length 1 whose one slot is filled by the next record. The
    // ids differ, so the check for duplicates cannot stop the reader first.
    for (int32_t id = 1; id <= 100000; ++id) {
        uint8_t rec[] = {0x10, 0, 0, 0, 0, 1, 0, 0, 0};
        std::memcpy(rec + 1, &id, 4);
        bytes.insert(bytes.end(), rec, rec + 9);
    }
    auto r = read(bytes);
    ASSERT_FALSE(r);
    // The stream also ends with its last array unfilled, so a refusal alone would prove little;
    // the message shows that the depth limit was the cause.
    EXPECT_NE(r.error.message.find("nested deeper"), std::string::npos);
}

TEST(NrbfReader, NullRunsCannotInflateMemoryBeyondTheLimit) {
    // Each 14-byte array claims a million nulls in one record; the total-values cap stops it.
    auto bytes = header();
    // The 100 arrays take 1400 bytes but claim 104857600 values.
    for (int32_t id = 1; id <= 100; ++id) {
        uint8_t rec[] = {0x10, 0, 0, 0, 0, 0x00, 0x00, 0x10, 0x00, 0x0e, 0x00, 0x00, 0x10, 0x00};
        std::memcpy(rec + 1, &id, 4);
        bytes.insert(bytes.end(), rec, rec + sizeof rec);
    }
    // With the end record in place the stream is complete, so the limit is what must refuse it.
    bytes.push_back(0x0b);
    ReadLimits limits;
    // This is 2097152, twice the 1048576 values of one array, so the third array goes over it at
    // the latest.
    limits.max_total_values = 1 << 21;
    auto r = read(bytes, limits);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.message.find("more values than the limit"), std::string::npos);
}
