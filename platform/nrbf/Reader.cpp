/*
 * Parses a binary-formatted object graph into a Graph, or reports the first error with its byte
 * offset. read() runs a Parser through header(), body() and finish(). body() takes records one by
 * one: each new object goes into the graph at once, and if it has members or elements still to
 * read, a frame on stack_ lets slot() fill them one at a time. Nested objects push frames of their
 * own and are completed before their parent continues. References may point forward, so finish()
 * checks them once all objects are known.
 */
#include "platform/nrbf/Reader.h"

#include <cstring>
#include <unordered_map>

#include "platform/nrbf/Format.h"

namespace bh::nrbf {

std::string ReadError::describe() const {
    return "byte " + std::to_string(offset) + ": " + message;
}

namespace {

using namespace format;

/// An object whose members or elements are still being read. Kept on an explicit stack so that
/// deep nesting costs heap, not call depth.
struct Frame {
    // Points into graph_.objects. Inserting into a std::map does not move its elements, so the
    // pointer stays valid while more objects are added.
    Object* object;
    // The number of values the object must end up with; body() pops the frame when its values
    // reach it.
    size_t expected;
    bool is_array;
};

// Single use: run() moves the graph out. The parsing methods return false once fail() has recorded
// the error, and callers pass that false straight up without reading on.
class Parser {
  public:
    Parser(std::span<const uint8_t> bytes, const ReadLimits& limits) : in_(bytes), limits_(limits) {}

    ReadResult run() {
        ReadResult result;
        // The order matters: body() expects pos_ just past the header, and finish() needs every
        // object. On failure the partly built graph is not returned.
        if (!header() || !body() || !finish()) {
            result.error = error_;
            return result;
        }
        result.graph = std::move(graph_);
        return result;
    }

  private:
    std::span<const uint8_t> in_;
    // Held by reference, so the limits must outlive the parser; read() uses it within a single
    // call.
    const ReadLimits& limits_;
    size_t pos_ = 0;
    ReadError error_;
    Graph graph_;
    // Library names by library id. These ids are separate from object ids, so the same number may
    // occur in both.
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the object id of the record that carried the layout; later ClassWithId records name
    // that id to share it.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::vector<Frame> stack_;
    std::vector<std::pair<int32_t, size_t>> references_;  // id and where it was referenced
    size_t total_values_ = 0;

    bool fail(size_t at, std::string message) {
        error_ = {at, std::move(message)};
        return false;
    }
    // Cannot wrap, because each advance of pos_ follows a need() for that many bytes.
    size_t left() const { return in_.size() - pos_; }
    bool need(size_t n, const char* what) {
        if (left() >= n) return true;
        return fail(pos_, std::string("the file ends inside ") + what);
    }
    bool u8(uint8_t& v, const char* what) {
        if (!need(1, what)) return false;
        v = in_[pos_++];
        return true;
    }
    // Copies the bytes because a value may start at any offset, where a direct load could be
    // misaligned.
    template <class T>
    bool raw(T& v, const char* what) {
        if (!need(sizeof(T), what)) return false;
        std::memcpy(&v, in_.data() + pos_, sizeof(T));  // the format and our targets are little-endian
        pos_ += sizeof(T);
        return true;
    }
    bool i32(int32_t& v, const char* what) { return raw(v, what); }

    // The length comes in groups of seven bits, lowest first, with the top bit set on each byte
    // that has a successor: AC 02 means 0x2C + (2 << 7) = 300.
    bool string(std::string& out, const char* what) {
        size_t at = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!u8(b, what)) return false;
            // The fifth byte supplies bits 28 and up, and only three of them fit into 31 bits. The
            // test also catches a set continuation bit, so no sixth byte is read.
            if (i == 4 && b > 0x07)
                return fail(at, std::string("the length of ") + what + " does not fit in 31 bits");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) return fail(at, std::string("the length of ") + what + " runs past five bytes");
        }
        // Limit and remaining bytes are both checked before the copy, so a huge claimed length
        // allocates nothing.
        if (length > static_cast<uint32_t>(limits_.max_string_bytes))
            return fail(
                at, std::string(what) + " claims " + std::to_string(length) + " bytes, more than the limit");
        if (!need(length, what)) return false;
        out.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
        // pos_ moves only after this check, so the error points at the text itself and not at its
        // length prefix.
        if (!valid_utf8(out)) return fail(pos_, std::string(what) + " is not valid UTF-8");
        pos_ += length;
        return true;
    }

    // Widens each type to the variant member that Value documents for it: an SByte of -1 becomes
    // int64_t -1, a Byte of 255 becomes uint64_t 255. v.type keeps the exact type, which the
    // widened data no longer shows.
    bool primitive(PrimitiveType t, Value& v) {
        v.type = t;
        switch (t) {
            case PrimitiveType::Boolean: {
                uint8_t b;
                if (!u8(b, "a Boolean")) return false;
                // Any nonzero byte counts as true.
                v.data = b != 0;
                return true;
            }
            case PrimitiveType::Byte: {
                uint8_t b;
                if (!u8(b, "a Byte")) return false;
                v.data = uint64_t{b};
                return true;
            }
            case PrimitiveType::SByte: {
                int8_t b;
                if (!raw(b, "an SByte")) return false;
                v.data = int64_t{b};
                return true;
            }
            case PrimitiveType::Int16: {
                int16_t x;
                if (!raw(x, "an Int16")) return false;
                v.data = int64_t{x};
                return true;
            }
            case PrimitiveType::UInt16: {
                uint16_t x;
                if (!raw(x, "a UInt16")) return false;
                v.data = uint64_t{x};
                return true;
            }
            case PrimitiveType::Int32: {
                int32_t x;
                if (!raw(x, "an Int32")) return false;
                v.data = int64_t{x};
                return true;
            }
            case PrimitiveType::UInt32: {
                uint32_t x;
                if (!raw(x, "a UInt32")) return false;
                v.data = uint64_t{x};
                return true;
            }
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan: {
                int64_t x;
                if (!raw(x, "a 64-bit value")) return false;
                v.data = x;
                return true;
            }
            case PrimitiveType::UInt64:
            // A DateTime stays as its raw 64 bits; nothing here splits it into parts.
            case PrimitiveType::DateTime: {
                uint64_t x;
                if (!raw(x, "a 64-bit value")) return false;
                v.data = x;
                return true;
            }
            case PrimitiveType::Single: {
                float x;
                if (!raw(x, "a Single")) return false;
                // Float to double is exact, so no precision is lost.
                v.data = double{x};
                return true;
            }
            case PrimitiveType::Double: {
                double x;
                if (!raw(x, "a Double")) return false;
                v.data = x;
                return true;
            }
            // Stored as length-prefixed text. Only its UTF-8 is checked here, not that it spells a
            // number.
            case PrimitiveType::Decimal: {
                std::string s;
                if (!string(s, "a Decimal")) return false;
                v.data = std::move(s);
                return true;
            }
            // A Char has no length prefix, so its first byte decides how many to take: one for
            // 'A', three for a lead byte of E2. need() is asked twice, first to look at the lead
            // byte and then for the whole sequence.
            case PrimitiveType::Char: {
                size_t at = pos_;
                if (!need(1, "a Char")) return false;
                size_t n = utf8_sequence_length(in_[pos_]);
                if (n == 0) return fail(at, "a Char does not start a UTF-8 sequence");
                if (!need(n, "a Char")) return false;
                std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
                if (!valid_utf8(s)) return fail(at, "a Char is not valid UTF-8");
                pos_ += n;
                v.data = std::move(s);
                return true;
            }
            default:
                return fail(pos_,
                            "primitive type " + std::to_string(static_cast<int>(t)) + " has no value form");
        }
    }

    bool primitive_type(PrimitiveType& t, const char* what) {
        size_t at = pos_;
        uint8_t code = 0;
        if (!u8(code, what)) return false;
        // Checked before the cast, so t only receives codes that primitive() can read.
        if (!valid_member_primitive(code))
            return fail(at, std::string(what) + " has the unknown primitive type " + std::to_string(code));
        t = static_cast<PrimitiveType>(code);
        return true;
    }

    // The header is 17 bytes: the kind at 0, then four Int32s at 1, 5, 9 and 13. That is where the
    // fixed offsets in the errors come from, 1 for the root id and 9 for the major version.
    // header_id is read to move past it but not checked.
    bool header() {
        uint8_t kind = 0;
        if (!u8(kind, "the header")) return false;
        if (kind != SerializedStreamHeader)
            return fail(0, "the file does not start with a serialization header");
        int32_t root = 0, header_id = 0, major = 0, minor = 0;
        if (!i32(root, "the header") || !i32(header_id, "the header") || !i32(major, "the header") ||
            !i32(minor, "the header"))
            return false;
        if (major != 1 || minor != 0)
            return fail(9, "the format version is " + std::to_string(major) + "." + std::to_string(minor) +
                               ", only 1.0 is known");
        // Whether a nonzero root id really names an object can only be settled in finish().
        if (root == 0) return fail(1, "the header names no root object (id 0)");
        graph_.root = root;
        return true;
    }

    bool library() {
        size_t at = pos_;
        int32_t id = 0;
        std::string name;
        if (!i32(id, "a library record") || !string(name, "a library name")) return false;
        if (id == 0) return fail(at, "a library has the id 0");
        // emplace() leaves an existing entry alone and reports false, which is how a duplicate id
        // is noticed.
        if (!libraries_.emplace(id, std::move(name)).second)
            return fail(at, "library id " + std::to_string(id) + " is defined twice");
        return true;
    }

    // Libraries must be defined before use, which is why library records are accepted between the
    // members of an object as well as at the top level.
    bool library_ref(std::string& name, const char* what) {
        size_t at = pos_;
        int32_t id = 0;
        if (!i32(id, what)) return false;
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            return fail(at, std::string(what) + " names library id " + std::to_string(id) +
                                ", which no earlier record defined");
        name = it->second;
        return true;
    }

    // Reads whatever follows the type code, which depends on t.kind, so binary_type() has to have
    // set it. The remaining kinds, such as String or Object, have nothing more to read.
    bool type_info(TypeInfo& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return primitive_type(t.primitive, "a member type");
            case BinaryType::SystemClass:
                return string(t.class_name, "a system class name");
            case BinaryType::Class:
                return string(t.class_name, "a class name") && library_ref(t.library, "a member's class");
            default:
                return true;
        }
    }

    bool binary_type(BinaryType& kind) {
        size_t at = pos_;
        uint8_t code = 0;
        if (!u8(code, "a member type")) return false;
        if (code > 7) return fail(at, "binary type " + std::to_string(code) + " is unknown");
        kind = static_cast<BinaryType>(code);
        return true;
    }

    // On success, stored points at the graph's own copy, which the frame then fills; the argument
    // has been moved from by then.
    bool add_object(int32_t id, size_t at, Object object, Object*& stored) {
        if (id == 0) return fail(at, "an object has the id 0");
        auto [it, fresh] = graph_.objects.emplace(id, std::move(object));
        if (!fresh) return fail(at, "object id " + std::to_string(id) + " is used twice");
        stored = &it->second;
        return true;
    }

    // An object with nothing to read gets no frame. The limit counts open frames, and a parent
    // stays open until its nested child is done, so a chain of 100 objects each written inside the
    // one before needs a depth of 100, even if the link is the last member.
    bool push_frame(Object* object, size_t expected, bool is_array, size_t at) {
        if (expected == 0) return true;
        if (stack_.size() >= limits_.max_depth) return fail(at, "objects are nested deeper than the limit");
        stack_.push_back({object, expected, is_array});
        return true;
    }

    // Handles the five class records. ClassWithId borrows the layout of an earlier record; the
    // others bring their own: name, member count, member names, then types if the kind has them,
    // then the library id if it is not a system class.
    bool class_record(uint8_t kind, size_t at, int32_t& id) {
        auto layout = std::make_shared<ClassLayout>();
        std::shared_ptr<const ClassLayout> shared;
        if (!i32(id, "a class record")) return false;
        if (kind == ClassWithId) {
            int32_t metadata = 0;
            if (!i32(metadata, "a class record")) return false;
            // If object 5 came with a full layout and object 9 is a ClassWithId, its metadata must
            // be 5. A further object naming 9 is refused, since only records with their own layout
            // are registered.
            auto it = layouts_.find(metadata);
            if (it == layouts_.end())
                return fail(at, "a ClassWithId record refers to class id " + std::to_string(metadata) +
                                    ", which no earlier record described");
            shared = it->second;
        } else {
            int32_t count = 0;
            if (!string(layout->name, "a class name") || !i32(count, "a class record")) return false;
            // Each member name takes at least its one length byte, so a count above the bytes left
            // cannot be met. Testing this before resize() keeps a false count from allocating
            // memory.
            if (count < 0 || count > limits_.max_members || static_cast<size_t>(count) > left())
                return fail(pos_ - 4,
                            "class " + layout->name + " claims " + std::to_string(count) + " members");
            layout->members.resize(static_cast<size_t>(count));
            for (auto& m : layout->members)
                if (!string(m.name, "a member name")) return false;
            bool typed = kind == SystemClassWithMembersAndTypes || kind == ClassWithMembersAndTypes;
            layout->has_types = typed;
            if (typed) {
                // The type codes of all members come first and the extra details of all members
                // after them, so the two loops cannot be merged.
                for (auto& m : layout->members)
                    if (!binary_type(m.type.kind)) return false;
                for (auto& m : layout->members)
                    if (!type_info(m.type)) return false;
            }
            if (kind == ClassWithMembers || kind == ClassWithMembersAndTypes) {
                if (!library_ref(layout->library, "a class record")) return false;
            }
            shared = layout;
        }
        Object object;
        object.kind = ObjectKind::Class;
        object.layout = shared;
        Object* stored = nullptr;
        if (!add_object(id, at, std::move(object), stored)) return false;
        // Registered only after add_object() has accepted the id, and before any member is read,
        // so a nested object of the same class can already refer to it.
        if (kind != ClassWithId) layouts_.emplace(id, shared);
        // Without type information the members keep the default kind Object, so slot() expects a
        // full record for each.
        return push_frame(stored, shared->members.size(), false, at);
    }

    bool primitive_elements(Object& object, size_t count, size_t at) {
        size_t size = min_size(object.element.primitive);
        // Dividing avoids the overflow that count * size could have: with 10 bytes left, Int32
        // allows at most 2 elements. It also keeps the reserve() below in proportion to the input.
        if (count > left() / size)
            return fail(
                at, "an array claims " + std::to_string(count) + " elements but the file has room for fewer");
        if (!count_values(count, at)) return false;
        object.values.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            Value v;
            if (!primitive(object.element.primitive, v)) return false;
            object.values.push_back(std::move(v));
        }
        return true;
    }

    // total_values_ never passes the limit, so the subtraction cannot wrap, whereas adding n first
    // might. Null runs are counted too, as a few bytes can stand for very many values.
    bool count_values(size_t n, size_t at) {
        if (n > limits_.max_total_values - total_values_)
            return fail(at, "the file holds more values than the limit");
        total_values_ += n;
        return true;
    }

    bool length(int32_t& n, size_t at) {
        if (!i32(n, "an array length")) return false;
        if (n < 0 || n > limits_.max_array_length)
            return fail(at, "an array claims the length " + std::to_string(n));
        return true;
    }

    // Reads the shape, lengths and element type into one Object for all four array records.
    // Primitive elements are read right here; for other element types a frame is pushed and slot()
    // reads them later.
    bool array_record(uint8_t kind, size_t at, int32_t& id) {
        Object object;
        object.kind = ObjectKind::Array;
        int32_t n = 0;
        if (!i32(id, "an array record")) return false;
        if (kind == BinaryArray) {
            uint8_t shape = 0;
            int32_t rank = 0;
            if (!u8(shape, "an array record")) return false;
            if (shape > 5) return fail(pos_ - 1, "array shape " + std::to_string(shape) + " is unknown");
            object.shape = static_cast<ArrayShape>(shape);
            if (!i32(rank, "an array record")) return false;
            // Only the rectangular shapes may have more than one dimension; the rest must state a
            // rank of exactly 1.
            bool multi =
                object.shape == ArrayShape::Rectangular || object.shape == ArrayShape::RectangularOffset;
            if (rank < 1 || rank > limits_.max_rank || (!multi && rank != 1))
                return fail(pos_ - 4, "an array claims " + std::to_string(rank) + " dimensions");
            int64_t total = 1;
            for (int32_t r = 0; r < rank; ++r) {
                int32_t len = 0;
                if (!length(len, at)) return false;
                object.lengths.push_back(len);
                // The product is the element count: lengths 3 and 4 give 12. Testing after each
                // factor stops an oversized one early, and a zero length makes the whole array
                // empty.
                total *= len;
                if (total > limits_.max_array_length)
                    return fail(at, "an array claims more elements than the limit");
            }
            // Shapes 3 to 5 are the offset forms, which list one lower bound per dimension between
            // the lengths and the element type. The bounds are only stored; they do not change the
            // number of elements.
            if (shape >= 3) {
                for (int32_t r = 0; r < rank; ++r) {
                    int32_t lb = 0;
                    if (!i32(lb, "an array's lower bounds")) return false;
                    object.lower_bounds.push_back(lb);
                }
            }
            if (!binary_type(object.element.kind) || !type_info(object.element)) return false;
            n = static_cast<int32_t>(total);
        } else {
            if (!length(n, at)) return false;
            object.lengths = {n};
            if (kind == ArraySinglePrimitive) {
                object.element.kind = BinaryType::Primitive;
                if (!primitive_type(object.element.primitive, "an array element type")) return false;
            } else {
                object.element.kind = kind == ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        bool primitive_elems = object.element.kind == BinaryType::Primitive;
        // Primitive elements follow each other without record bytes, so they need no frame and
        // cannot nest.
        if (primitive_elems) {
            object.kind = ObjectKind::PrimitiveArray;
            if (!primitive_elements(object, static_cast<size_t>(n), at)) return false;
        }
        Object* stored = nullptr;
        // Other arrays enter the graph while still empty, so an element may use neither this id
        // nor an earlier one for itself.
        if (!add_object(id, at, std::move(object), stored)) return false;
        return primitive_elems || push_frame(stored, static_cast<size_t>(n), true, at);
    }

    /// Reads a record that makes an object; nested members are read later from the stack.
    bool object_record(uint8_t kind, size_t at, int32_t& id) {
        switch (kind) {
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                return class_record(kind, at, id);
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                return array_record(kind, at, id);
            case BinaryObjectString: {
                Object object;
                object.kind = ObjectKind::String;
                Object* stored = nullptr;
                return i32(id, "a string record") && string(object.text, "a string") &&
                       add_object(id, at, std::move(object), stored);
            }
            // Callers test makes_object() first, so the kinds it rejects do not arrive here.
            default:
                return false;
        }
    }

    // Relies on the numbering in Record: 1 to 7 and 15 to 17 make objects. A kind added inside
    // either range would be accepted here and would need its own case in object_record().
    static bool makes_object(uint8_t kind) {
        return (kind >= ClassWithId && kind <= BinaryArray) ||
               (kind >= ArraySinglePrimitive && kind <= ArraySingleString);
    }

    // Chooses the message for a record that cannot be used at this point, and returns false in
    // each case. where completes the sentence, as in "cannot stand at the top level".
    bool refused(uint8_t kind, size_t at, const char* where) {
        if (kind == MethodCall || kind == MethodReturn)
            return fail(at,
                        "remoting call records (" + std::string(record_name(kind)) + ") are not supported");
        if (record_name(kind) == "unknown")
            return fail(at, "record kind " + std::to_string(kind) + " is unknown");
        return fail(at, "a " + std::string(record_name(kind)) + " record cannot stand " + where);
    }

    bool push_value(Object* object, Value v, size_t at) {
        if (!count_values(1, at)) return false;
        object->values.push_back(std::move(v));
        return true;
    }

    /// Reads the next member or element of the object on top of the stack.
    bool slot() {
        Frame& frame = stack_.back();
        // Taken out of the frame because object_record() can push onto stack_ and relocate its
        // frames, which would leave the reference dangling. After that call the parent is reached
        // only through this pointer.
        Object* object = frame.object;
        // The number of values already read is the index of the next one, so no separate counter
        // has to be kept in step.
        size_t index = object->values.size();
        const TypeInfo& type = frame.is_array ? object->element : object->layout->members[index].type;
        // A member declared primitive is stored as its bare value; any other starts with a record
        // byte.
        if (type.kind == BinaryType::Primitive) {
            size_t at = pos_;
            Value v;
            return primitive(type.primitive, v) && push_value(object, std::move(v), at);
        }
        bool is_array = frame.is_array;
        size_t room = frame.expected - index;
        // Repeats only after a library record, which may come before a value but fills no slot
        // itself.
        for (;;) {
            size_t at = pos_;
            uint8_t kind = 0;
            if (!u8(kind, "a member or element")) return false;
            switch (kind) {
                case BinaryLibrary:
                    if (!library()) return false;
                    continue;
                case ObjectNull:
                    return push_value(object, Value::null(), at);
                case ObjectNullMultiple256:
                case ObjectNullMultiple: {
                    size_t count = 0;
                    if (kind == ObjectNullMultiple256) {
                        uint8_t c = 0;
                        if (!u8(c, "a run of nulls")) return false;
                        count = c;
                    } else {
                        int32_t c = 0;
                        if (!i32(c, "a run of nulls")) return false;
                        if (c < 0) return fail(at, "a run of nulls has a negative count");
                        count = static_cast<size_t>(c);
                    }
                    if (!is_array) return fail(at, "a run of nulls stands in place of a class member");
                    // An array of 5 with 2 values read has room for 3, so a run of 4 is refused. A
                    // run of 0 is refused as well, as it would fill nothing.
                    if (count == 0 || count > room)
                        return fail(at, "a run of " + std::to_string(count) + " nulls does not fit the " +
                                            std::to_string(room) + " slots left in its array");
                    if (!count_values(count, at)) return false;
                    // The added elements are default Values, and those are null.
                    object->values.resize(object->values.size() + count);
                    return true;
                }
                case MemberReference: {
                    int32_t id = 0;
                    if (!i32(id, "a reference")) return false;
                    if (id == 0) return fail(at, "a reference points at id 0");
                    // The target may come later in the file, so id and offset are kept for
                    // finish() to check.
                    references_.emplace_back(id, at);
                    return push_value(object, Value::ref(id), at);
                }
                case MemberPrimitiveTyped: {
                    PrimitiveType t{};
                    Value v;
                    // The type code precedes the value, so the left-to-right order of && is also
                    // the reading order.
                    return primitive_type(t, "a typed primitive") && primitive(t, v) &&
                           push_value(object, std::move(v), at);
                }
                default: {
                    if (!makes_object(kind)) return refused(kind, at, "in place of a member or element");
                    int32_t id = 0;
                    if (!object_record(kind, at, id)) return false;
                    // The parent gets its reference as soon as the child is stored, though the
                    // child's own members may still be unread; its frame is now on top, so body()
                    // reads them next. The reference is not added to references_, because its
                    // target already exists.
                    return push_value(object, Value::ref(id), at);
                }
            }
        }
    }

    // Finishes open objects before it looks for another top-level record. Each pass does one
    // thing: pop a completed frame, fill one slot, or read one record.
    bool body() {
        for (;;) {
            if (!stack_.empty()) {
                // Tested before slot(), which would otherwise look up a member past the end of the
                // layout.
                if (stack_.back().object->values.size() >= stack_.back().expected) {
                    stack_.pop_back();
                    continue;
                }
                if (!slot()) return false;
                continue;
            }
            size_t at = pos_;
            uint8_t kind = 0;
            if (!u8(kind, "the record stream (no message end)")) return false;
            // Accepted only with the stack empty. Inside an unfinished object, slot() refuses the
            // same record, so a graph cannot end halfway through an object.
            if (kind == MessageEnd) return true;
            if (kind == BinaryLibrary) {
                if (!library()) return false;
                continue;
            }
            if (!makes_object(kind)) return refused(kind, at, "at the top level");
            int32_t id = 0;
            if (!object_record(kind, at, id)) return false;
        }
    }

    bool finish() {
        // Bytes after the message end are not part of the graph; the .NET reader stops there too
        // (files rewritten in place without truncation carry the old tail).
        for (auto& [id, at] : references_)
            if (!graph_.find(id))
                return fail(at,
                            "a reference points at id " + std::to_string(id) + ", which no record defines");
        // Any kind of object may be the root, and it need not be the first in the stream. Offset 1
        // is where the header stores its id.
        if (!graph_.root_object())
            return fail(1, "the root object id " + std::to_string(graph_.root) + " is not defined");
        return true;
    }
};

}  // namespace

// Each call gets a fresh Parser, so no ids, layouts or counts carry over from one input to the
// next.
ReadResult read(std::span<const uint8_t> bytes, const ReadLimits& limits) {
    return Parser(bytes, limits).run();
}

}  // namespace bh::nrbf
