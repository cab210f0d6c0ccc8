/*
 * Serializes an object graph into one byte stream, or yields an error and no bytes. It starts at
 * the root and works through a queue: writing an object's values gives newly referenced objects an
 * id and queues them, so nesting depth costs no call stack. Strings are written where first met
 * instead of queued, except a root string. Objects and libraries draw ids from the same counter,
 * and a library record has to be in the output before the record that names it. The first failure
 * is kept, and its message doubles as the stop flag.
 */
#include "platform/nrbf/Writer.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "platform/nrbf/Format.h"

namespace bh::nrbf {

namespace {

using namespace format;

class Emitter {
  public:
    explicit Emitter(const Graph& graph) : graph_(graph) {}

    WriteResult run() {
        WriteResult result;
        if (!graph_.root_object()) {
            result.error = "the graph has no root object";
            return result;
        }
        u8(SerializedStreamHeader);
        // This has to be the first call to assign: it takes id 1 and queues the root, without
        // which the loop below would find nothing to write.
        i32(assign(graph_.root));
        i32(-1);
        i32(1);
        i32(0);
        while (ok() && !queue_.empty()) {
            int32_t id = queue_.front();
            queue_.pop_front();
            object(id, *graph_.find(id));
        }
        u8(MessageEnd);
        // After a failure the buffer holds a partial stream, so it is dropped and only the message
        // is returned.
        if (!ok())
            result.error = error_;
        else
            result.bytes = std::move(out_);
        return result;
    }

  private:
    const Graph& graph_;
    std::vector<uint8_t> out_;
    std::string error_;
    int32_t next_id_ = 1;
    std::map<int32_t, int32_t> ids_;  // graph id -> id in the file
    std::deque<int32_t> queue_;
    std::set<int32_t> written_strings_;
    std::map<std::string, int32_t> libraries_;
    // Class layouts already written in full, each with the file id of the first object that used
    // it. The pointers lead to layouts reached through the graph, so the graph must outlive the
    // emitter.
    std::vector<std::pair<const ClassLayout*, int32_t>> layouts_;

    bool ok() const { return error_.empty(); }
    // Keeps the first message, since later ones are often just consequences of it. Writing may go
    // on for a while after a failure, until a caller checks ok().
    void fail(std::string message) {
        if (ok()) error_ = std::move(message);
    }
    void u8(uint8_t v) { out_.push_back(v); }
    template <class T>
    void raw(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_.insert(out_.end(), b, b + sizeof(T));
    }
    void i32(int32_t v) { raw(v); }
    // Writes the byte count seven bits at a time, lowest first, with the high bit set while more
    // follow, then the bytes. A length of 300 becomes 0xAC 0x02. The loop tests at its end so that
    // an empty string still gets its single zero byte.
    void string(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Maps a graph id to its file id, creating it on first sight; the counter moves only then. The
    // graph must contain the id, as the lookup is not checked here: run tests the root and slot
    // tests the target first. Strings are not queued because slot writes them inline, but nothing
    // else would write a root string, so that one is.
    int32_t assign(int32_t graph_id) {
        auto [it, fresh] = ids_.emplace(graph_id, next_id_);
        if (fresh) {
            ++next_id_;
            if (graph_.find(graph_id)->kind != ObjectKind::String || graph_id == graph_.root)
                queue_.push_back(graph_id);
        }
        return it->second;
    }

    // Emits the library record on first use, so it may not be called halfway through another
    // record. With a root class from a library, the root has id 1, the library 2 and the first
    // object the root refers to 3.
    int32_t library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        int32_t id = next_id_++;
        libraries_.emplace(name, id);
        u8(BinaryLibrary);
        i32(id);
        string(name);
        return id;
    }

    void primitive(PrimitiveType t, const Value& v) {
        if (!v.is_primitive() || v.type != t) {
            fail("a value does not match its declared primitive type " + std::to_string(static_cast<int>(t)));
            return;
        }
        auto s = [&] { return std::get_if<int64_t>(&v.data) ? *std::get_if<int64_t>(&v.data) : 0; };
        auto u = [&] { return std::get_if<uint64_t>(&v.data) ? *std::get_if<uint64_t>(&v.data) : 0; };
        auto d = [&] { return std::get_if<double>(&v.data) ? *std::get_if<double>(&v.data) : 0.0; };
        switch (t) {
            case PrimitiveType::Boolean:
                u8(std::get_if<bool>(&v.data) && *std::get_if<bool>(&v.data) ? 1 : 0);
                break;
            case PrimitiveType::Byte:
                u8(static_cast<uint8_t>(u()));
                break;
            case PrimitiveType::SByte:
                raw(static_cast<int8_t>(s()));
                break;
            case PrimitiveType::Int16:
                raw(static_cast<int16_t>(s()));
                break;
            case PrimitiveType::UInt16:
                raw(static_cast<uint16_t>(u()));
                break;
            case PrimitiveType::Int32:
                raw(static_cast<int32_t>(s()));
                break;
            case PrimitiveType::UInt32:
                raw(static_cast<uint32_t>(u()));
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
                raw(s());
                break;
            case PrimitiveType::UInt64:
            case PrimitiveType::DateTime:
                raw(u());
                break;
            case PrimitiveType::Single:
                raw(static_cast<float>(d()));
                break;
            case PrimitiveType::Double:
                raw(d());
                break;
            case PrimitiveType::Char: {
                auto* text = std::get_if<std::string>(&v.data);
                // A Char has no length prefix, so its text must be exactly one UTF-8 sequence: the
                // length announced by the first byte has to equal the whole size. One two-byte
                // character passes, two ASCII letters do not.
                if (!text || text->empty() || !valid_utf8(*text) ||
                    utf8_sequence_length(static_cast<uint8_t>((*text)[0])) != text->size())
                    return fail("a Char value is not one UTF-8 character");
                out_.insert(out_.end(), text->begin(), text->end());
                break;
            }
            case PrimitiveType::Decimal: {
                auto* text = std::get_if<std::string>(&v.data);
                string(text ? *text : "0");
                break;
            }
            default:
                fail("primitive type " + std::to_string(static_cast<int>(t)) + " has no value form");
        }
    }

    /// A member or element that is not declared primitive: null, boxed primitive or reference.
    void slot(const Value& v) {
        if (v.is_null()) return u8(ObjectNull);
        if (v.is_primitive()) {
            u8(MemberPrimitiveTyped);
            u8(static_cast<uint8_t>(v.type));
            return primitive(v.type, v);
        }
        const Object* target = graph_.find(v.ref_id());
        if (!target)
            return fail("a reference points at id " + std::to_string(v.ref_id()) + ", which the graph lacks");
        // A string without a file id is written in full here and gets its id in passing; a second
        // reference finds that id and becomes a MemberReference. A root string already has an id
        // from run, so it is only referred to. For other objects the reference may precede the
        // object's own record.
        if (target->kind == ObjectKind::String && !ids_.count(v.ref_id()) &&
            written_strings_.insert(v.ref_id()).second) {
            u8(BinaryObjectString);
            i32(assign(v.ref_id()));
            string(target->text);
            return;
        }
        u8(MemberReference);
        i32(assign(v.ref_id()));
    }

    // A declared primitive goes out bare because its type is already stated, while slot puts a tag
    // first. An Int32 takes 4 bytes here, but 6 when boxed: tag, type, value.
    void value(const TypeInfo& type, const Value& v) {
        if (type.kind == BinaryType::Primitive)
            primitive(type.primitive, v);
        else
            slot(v);
    }

    // All kind bytes come before all the extra details, hence two passes. For an Int32 member
    // followed by a String member that is kind, kind, then the primitive type of the first.
    void type_infos(const std::vector<Member>& members) {
        for (auto& m : members) u8(static_cast<uint8_t>(m.type.kind));
        for (auto& m : members) additional(m.type);
    }
    void additional(const TypeInfo& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                u8(static_cast<uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                string(t.class_name);
                break;
            case BinaryType::Class:
                string(t.class_name);
                // The lookup throws if the library has no id yet, so need_library must have run
                // for this type before the enclosing record was begun.
                i32(libraries_.at(t.library));
                break;
            default:
                break;
        }
    }
    void need_library(const TypeInfo& t) {
        if (t.kind == BinaryType::Class) library(t.library);
    }

    void class_object(int32_t id, const Object& o) {
        const ClassLayout& layout = *o.layout;
        if (o.values.size() != layout.members.size())
            return fail("an object of class " + layout.name + " has " + std::to_string(o.values.size()) +
                        " values for " + std::to_string(layout.members.size()) + " members");
        // Layouts are compared by content, so equal layouts held separately still share one
        // definition. Later objects name the first object's id in place of repeating names and
        // types.
        for (auto& [seen, first] : layouts_) {
            if (*seen == layout) {
                u8(ClassWithId);
                i32(id);
                i32(first);
                return members(o);
            }
        }
        bool system = layout.library.empty();
        // Both steps may emit library records, so they come before the record's first byte. An
        // empty library name selects the system class forms, which carry no library id.
        int32_t lib = system ? 0 : library(layout.library);
        if (layout.has_types)
            for (auto& m : layout.members) need_library(m.type);
        u8(system ? (layout.has_types ? SystemClassWithMembersAndTypes : SystemClassWithMembers)
                  : (layout.has_types ? ClassWithMembersAndTypes : ClassWithMembers));
        i32(id);
        string(layout.name);
        i32(static_cast<int32_t>(layout.members.size()));
        for (auto& m : layout.members) string(m.name);
        if (layout.has_types) type_infos(layout.members);
        if (!system) i32(lib);
        layouts_.emplace_back(&layout, id);
        members(o);
    }
    void members(const Object& o) {
        for (size_t i = 0; i < o.values.size() && ok(); ++i) {
            const TypeInfo& t = o.layout->has_types ? o.layout->members[i].type : TypeInfo{};
            value(t, o.values[i]);
        }
    }

    void array(int32_t id, const Object& o) {
        bool single = o.shape == ArrayShape::Single && o.lengths.size() == 1;
        // The stream carries the lengths but no separate element count, so the two must agree:
        // lengths of 2 and 3 need exactly 6 values.
        size_t count = 1;
        for (int32_t len : o.lengths) count *= static_cast<size_t>(std::max(len, 0));
        if (count != o.values.size()) return fail("an array's lengths do not match its element count");
        bool primitive_elems = o.kind == ObjectKind::PrimitiveArray;
        // The compact records fit one-dimensional arrays of primitives, objects or strings. The
        // rest, such as a 2 by 3 array or one of a specific class, need the full record with
        // shape, rank and element type.
        if (single && primitive_elems) {
            u8(ArraySinglePrimitive);
            i32(id);
            i32(o.lengths[0]);
            u8(static_cast<uint8_t>(o.element.primitive));
        } else if (single && (o.element.kind == BinaryType::Object || o.element.kind == BinaryType::String)) {
            u8(o.element.kind == BinaryType::Object ? ArraySingleObject : ArraySingleString);
            i32(id);
            i32(o.lengths[0]);
        } else {
            need_library(o.element);
            u8(BinaryArray);
            i32(id);
            u8(static_cast<uint8_t>(o.shape));
            i32(static_cast<int32_t>(o.lengths.size()));
            for (int32_t len : o.lengths) i32(len);
            // Lower bounds are written for shape values from 3 up, one for each dimension; a
            // dimension with no stored bound gets 0.
            if (static_cast<uint8_t>(o.shape) >= 3)
                for (size_t r = 0; r < o.lengths.size(); ++r)
                    i32(r < o.lower_bounds.size() ? o.lower_bounds[r] : 0);
            u8(static_cast<uint8_t>(o.element.kind));
            additional(o.element);
        }
        if (primitive_elems) {
            for (auto& v : o.values) primitive(o.element.primitive, v);
            return;
        }
        for (size_t i = 0; i < o.values.size() && ok();) {
            if (!o.values[i].is_null()) {
                slot(o.values[i++]);
                continue;
            }
            size_t run = 0;
            while (i + run < o.values.size() && o.values[i + run].is_null()) ++run;
            nulls(run);
            i += run;
        }
    }
    // Picks the shortest form. Up to two nulls take a byte each, 3 to 255 take a tag and a
    // one-byte count, and 256 or more take a tag and a four-byte count, 5 bytes in all.
    void nulls(size_t run) {
        if (run <= 2) {
            for (size_t k = 0; k < run; ++k) u8(ObjectNull);
        } else if (run <= 255) {
            u8(ObjectNullMultiple256);
            u8(static_cast<uint8_t>(run));
        } else {
            u8(ObjectNullMultiple);
            i32(static_cast<int32_t>(run));
        }
    }

    void object(int32_t graph_id, const Object& o) {
        // The id exists already, because objects enter the queue only through assign.
        int32_t id = ids_.at(graph_id);
        switch (o.kind) {
            case ObjectKind::Class:
                if (!o.layout) return fail("a class object has no layout");
                return class_object(id, o);
            case ObjectKind::String:
                u8(BinaryObjectString);
                i32(id);
                return string(o.text);
            case ObjectKind::PrimitiveArray:
            case ObjectKind::Array:
                return array(id, o);
        }
    }
};

}  // namespace

WriteResult write(const Graph& graph) {
    return Emitter(graph).run();
}

}  // namespace bh::nrbf
