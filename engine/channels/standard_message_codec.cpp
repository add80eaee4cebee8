/*
 * Turns an EncodableValue tree into tagged bytes and back. Writer picks a one-byte tag from the
 * value's kind, Reader switches on that tag, and lists and maps recurse through write and read.
 * Both count alignment from the start of the buffer rather than of the value, so a caller that
 * stores several values must keep them in one buffer and carry one position through the reads. A
 * failure in a Reader helper travels up as an empty optional and ends the whole read.
 */
#include "standard_message_codec.h"

#include <algorithm>
#include <bit>
#include <QStringDecoder>
#include <QtEndian>
#include <type_traits>

namespace {

// Writer and Reader share these numbers as the wire format, so changing one makes messages from
// the other side unreadable. The number 5 is left out, and Reader refuses it like any unknown tag.
enum Tag : quint8 {
    NullTag = 0,
    TrueTag = 1,
    FalseTag = 2,
    Int32Tag = 3,
    Int64Tag = 4,
    DoubleTag = 6,
    StringTag = 7,
    ByteArrayTag = 8,
    Int32ArrayTag = 9,
    Int64ArrayTag = 10,
    DoubleArrayTag = 11,
    ListTag = 12,
    MapTag = 13,
};

// Deeper nesting than any real message; it keeps hostile input from exhausting the stack.
constexpr int maxDepth = 256;
// A count is only a claim until its elements are read: lists reserve room for at most this many
// and grow past it, so nested counts cannot reserve far more than the message holds.
constexpr quint32 maxReserved = 1024;

class Writer
{
public:
    explicit Writer(QByteArray &buffer)
        : m_buffer(buffer)
    { }

    void write(const EncodableValue &value)
    {
        using Kind = EncodableValue::Kind;
        switch (value.kind()) {
        case Kind::Null:
            byte(NullTag);
            break;
        case Kind::Bool:
            byte(*value.asBool() ? TrueTag : FalseTag);
            break;
        case Kind::Int32:
            byte(Int32Tag);
            number(*value.getIf<qint32>());
            break;
        case Kind::Int64:
            byte(Int64Tag);
            number(*value.getIf<qint64>());
            break;
        case Kind::Double:
            byte(DoubleTag);
            // Padding goes between the tag and the number. With the tag at offset 0, seven zero
            // bytes follow and the double starts at offset 8.
            align(8);
            number(*value.getIf<double>());
            break;
        case Kind::String: {
            byte(StringTag);
            // Converted before the size is written, because the size counts UTF-8 bytes and not
            // UTF-16 units: "é" is one unit but has size 2.
            const QByteArray utf8 = value.getIf<QString>()->toUtf8();
            size(utf8.size());
            m_buffer.append(utf8);
            break;
        }
        case Kind::ByteArray:
            byte(ByteArrayTag);
            size(value.asBytes()->size());
            m_buffer.append(*value.asBytes());
            break;
        case Kind::Int32Array:
            array(Int32ArrayTag, 4, *value.getIf<std::vector<qint32>>());
            break;
        case Kind::Int64Array:
            array(Int64ArrayTag, 8, *value.getIf<std::vector<qint64>>());
            break;
        case Kind::DoubleArray:
            array(DoubleArrayTag, 8, *value.getIf<std::vector<double>>());
            break;
        case Kind::List:
            byte(ListTag);
            size(value.asList()->size());
            for (const EncodableValue &element : *value.asList())
                write(element);
            break;
        case Kind::Map:
            byte(MapTag);
            // The size counts pairs, not values; each key is followed directly by its element.
            size(value.asMap()->size());
            for (const auto &[key, element] : *value.asMap()) {
                write(key);
                write(element);
            }
            break;
        }
    }

private:
    void byte(quint8 value) { m_buffer.append(static_cast<char>(value)); }

    template <typename T> void number(T value)
    {
        if constexpr (std::is_same_v<T, double>) {
            // The bit pattern goes through the integer branch, so doubles get the same
            // little-endian order on every host.
            number(std::bit_cast<quint64>(value));
        } else {
            char bytes[sizeof(T)];
            qToLittleEndian(value, bytes);
            m_buffer.append(bytes, sizeof(T));
        }
    }

    // Sizes up to 253 take one byte; 254 and 255 are markers for a 16-bit or 32-bit number that
    // follows. So 254 itself is written as 254, 254, 0, and 300 (0x012C) as 254, 0x2C, 0x01.
    void size(std::size_t value)
    {
        if (value < 254) {
            byte(static_cast<quint8>(value));
        } else if (value <= 0xffff) {
            byte(254);
            number(static_cast<quint16>(value));
        } else {
            byte(255);
            number(static_cast<quint32>(value));
        }
    }

    // Pads with zeros up to the next multiple: a buffer of 13 bytes aligned to 8 gets three, one
    // of 16 bytes gets none.
    void align(qsizetype alignment)
    {
        while (m_buffer.size() % alignment != 0)
            byte(0);
    }

    template <typename T> void array(quint8 tag, qsizetype alignment, const std::vector<T> &elements)
    {
        byte(tag);
        size(elements.size());
        // Comes after the size, and also when there are no elements; Reader::array skips padding
        // at the same point, so both must change together.
        align(alignment);
        for (T element : elements)
            number(element);
    }

    QByteArray &m_buffer;
};

// Every read checks the bytes left first; a failed read leaves the value unread.
class Reader
{
public:
    // The position belongs to the caller and is moved in place, which lets the next read carry on
    // where this one stopped.
    Reader(QByteArrayView buffer, qsizetype &position)
        : m_buffer(buffer)
        , m_position(position)
    { }

    std::optional<EncodableValue> read(int depth = 0)
    {
        // The outermost value has depth 0, so depth 256 is still read and 257 is refused. The test
        // comes before the tag is read, so it covers lists and maps alike.
        if (depth > maxDepth)
            return std::nullopt;
        quint8 tag = 0;
        if (!byte(tag))
            return std::nullopt;
        switch (tag) {
        case NullTag:
            return EncodableValue();
        case TrueTag:
            return EncodableValue(true);
        case FalseTag:
            return EncodableValue(false);
        case Int32Tag: {
            qint32 value = 0;
            if (!number(value))
                return std::nullopt;
            return EncodableValue(value);
        }
        case Int64Tag: {
            qint64 value = 0;
            if (!number(value))
                return std::nullopt;
            return EncodableValue::int64(value);
        }
        case DoubleTag: {
            double value = 0;
            // The order matters: the number is read only once the padding has been skipped. The
            // padding bytes themselves are not compared with zero.
            if (!align(8) || !number(value))
                return std::nullopt;
            return EncodableValue(value);
        }
        case StringTag:
            return string();
        case ByteArrayTag: {
            quint32 length = 0;
            if (!size(length) || !has(length))
                return std::nullopt;
            // toByteArray copies the bytes, so the value stays valid after the message buffer is
            // gone.
            const QByteArray bytes = m_buffer.sliced(m_position, length).toByteArray();
            m_position += length;
            return EncodableValue(bytes);
        }
        case Int32ArrayTag:
            return array<qint32>(4);
        case Int64ArrayTag:
            return array<qint64>(8);
        case DoubleArrayTag:
            return array<double>(8);
        case ListTag:
            return list(depth);
        case MapTag:
            return map(depth);
        // An unknown tag gives no length to skip by, so nothing after it could be found and the
        // read ends here.
        default:
            return std::nullopt;
        }
    }

private:
    // Compares with the bytes left instead of adding to the position, so a huge count cannot
    // overflow. The subtraction stays non-negative because readValue checks the starting position
    // and the helpers test has before they move it.
    bool has(quint64 count) const { return count <= static_cast<quint64>(m_buffer.size() - m_position); }

    bool byte(quint8 &value)
    {
        if (!has(1))
            return false;
        value = static_cast<quint8>(m_buffer[m_position++]);
        return true;
    }

    template <typename T> bool number(T &value)
    {
        if constexpr (std::is_same_v<T, double>) {
            quint64 bits = 0;
            if (!number(bits))
                return false;
            value = std::bit_cast<double>(bits);
        } else {
            if (!has(sizeof(T)))
                return false;
            // qFromLittleEndian accepts an unaligned address, so an Int32 or a wide size may start
            // at any offset.
            value = qFromLittleEndian<T>(m_buffer.data() + m_position);
            m_position += sizeof(T);
        }
        return true;
    }

    bool size(quint32 &value)
    {
        quint8 first = 0;
        if (!byte(first))
            return false;
        // Mirrors Writer::size but does not insist on the shortest form: the bytes 254, 5, 0 also
        // read as 5.
        if (first < 254) {
            value = first;
            return true;
        }
        if (first == 254) {
            quint16 wide = 0;
            if (!number(wide))
                return false;
            value = wide;
            return true;
        }
        return number(value);
    }

    bool align(qsizetype alignment)
    {
        // The outer remainder turns a full step into none: position 13 aligned to 8 gives 3, while
        // position 16 gives 8 % 8 = 0.
        const qsizetype padding = (alignment - m_position % alignment) % alignment;
        if (!has(padding))
            return false;
        m_position += padding;
        return true;
    }

    std::optional<EncodableValue> string()
    {
        quint32 length = 0;
        if (!size(length) || !has(length))
            return std::nullopt;
        // Stateless makes a sequence cut off at the end count as an error instead of being held
        // back for a later call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode does its work only when its result is converted, so the text must be a QString,
        // not auto, before hasError is asked.
        QString text = decoder.decode(m_buffer.sliced(m_position, length));
        if (decoder.hasError())
            return std::nullopt;
        m_position += length;
        return EncodableValue(std::move(text));
    }

    template <typename T> std::optional<EncodableValue> array(qsizetype alignment)
    {
        quint32 count = 0;
        // Checked before the vector is allocated, so a false count cannot claim more memory than
        // the message has bytes. The product is taken in 64 bits: 536870912 elements of 8 bytes
        // would wrap to 0 in 32 bits.
        if (!size(count) || !align(alignment) || !has(quint64(count) * sizeof(T)))
            return std::nullopt;
        std::vector<T> elements(count);
        // The result of number can be ignored, since the check above covered all the elements at
        // once.
        for (T &element : elements)
            number(element);
        return EncodableValue(std::move(elements));
    }

    std::optional<EncodableValue> list(int depth)
    {
        quint32 count = 0;
        // Every element takes at least one byte, so a larger count cannot be true.
        if (!size(count) || !has(count))
            return std::nullopt;
        EncodableList elements;
        elements.reserve(std::min(count, maxReserved));
        for (quint32 i = 0; i < count; ++i) {
            // Only lists and maps raise the depth, one level for each container entered. One bad
            // element discards the whole list.
            std::optional<EncodableValue> element = read(depth + 1);
            if (!element)
                return std::nullopt;
            elements.push_back(std::move(*element));
        }
        return EncodableValue(std::move(elements));
    }

    std::optional<EncodableValue> map(int depth)
    {
        quint32 count = 0;
        // A key and a value take at least one tag byte each. A count of 3 with five bytes left is
        // therefore refused before any entry is read.
        if (!size(count) || !has(quint64(count) * 2))
            return std::nullopt;
        EncodableMap entries;
        for (quint32 i = 0; i < count; ++i) {
            std::optional<EncodableValue> key = read(depth + 1);
            if (!key)
                return std::nullopt;
            std::optional<EncodableValue> value = read(depth + 1);
            if (!value)
                return std::nullopt;
            entries.append(std::move(*key), std::move(*value));
        }
        return EncodableValue(std::move(entries));
    }

    QByteArrayView m_buffer;
    qsizetype &m_position;
};

} // namespace

QByteArray StandardMessageCodec::encode(const EncodableValue &value)
{
    QByteArray buffer;
    writeValue(buffer, value);
    return buffer;
}

std::optional<EncodableValue> StandardMessageCodec::decode(QByteArrayView message)
{
    qsizetype position = 0;
    std::optional<EncodableValue> value = readValue(message, position);
    // readValue accepts bytes after its value, since another value may follow; a whole message
    // must end exactly where its value does.
    if (!value || position != message.size())
        return std::nullopt;
    return value;
}

// Appends to whatever the buffer already holds, and that length counts for alignment. After a
// one-byte envelope, a double's tag sits at offset 1 and six padding bytes follow instead of
// seven.
void StandardMessageCodec::writeValue(QByteArray &buffer, const EncodableValue &value)
{
    Writer(buffer).write(value);
}

std::optional<EncodableValue> StandardMessageCodec::readValue(QByteArrayView buffer, qsizetype &position)
{
    // A position equal to the size passes here and then fails on the missing tag. Anything outside
    // the range would break the subtraction in Reader::has.
    if (position < 0 || position > buffer.size())
        return std::nullopt;
    return Reader(buffer, position).read();
}
