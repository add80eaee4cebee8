/*
 * Pins the byte format of the message and method codecs and what their decoders refuse. An encoded
 * value is a tag byte, then a size where the kind has a length, then the data, with padding that
 * is counted from the start of the whole message. The expected bytes are written out by hand, so a
 * change of format fails here even when encoder and decoder still agree with each other. Refusal
 * is a result of std::nullopt, and one such case runs in a child process with limited memory.
 */
#include "channels/standard_method_codec.h"
#include "codec_printing.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <QtEndian>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Spaces between bytes are ignored.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray zeros(qsizetype count)
{
    // Serves as the padding before aligned data, so each count depends on the offset reached so
    // far.
    return QByteArray(count, '\0');
}

// The double 1.5, 0x3ff8000000000000, with its lowest byte first.
const QByteArray onePointFive = hex("000000000000f83f");

// Every kind, with values that exercise widths, alignment and the size forms.
EncodableValue everyKind()
{
    // The round trip test looks up the 64-bit 7 by its index, 4, so new elements belong after it.
    // The last string has 300 bytes to need a size form longer than one byte.
    return EncodableList{
        nullptr,
        true,
        false,
        std::numeric_limits<qint32>::min(),
        EncodableValue::int64(7),
        std::numeric_limits<qint64>::max(),
        -0.25,
        u"héllo 日本",
        QString(),
        QByteArray("\x00\x01\xff", 3),
        std::vector<qint32>{1, -2, 3},
        std::vector<qint64>{std::numeric_limits<qint64>::min(), 0},
        std::vector<double>{1.5, -2.75},
        EncodableList{},
        EncodableMap{{u"z", 1}, {EncodableValue::int64(2), EncodableList{u"a"}}, {nullptr, EncodableMap{}}},
        QString(300, QLatin1Char('x')),
    };
}

TEST(Codec, RoundTripsEveryKind)
{
    const EncodableValue value = everyKind();
    const QByteArray bytes = StandardMessageCodec::encode(value);
    const std::optional<EncodableValue> decoded = StandardMessageCodec::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, value);
    // Encoding again also covers what a comparison of values might not tell apart, such as the
    // width of an integer.
    EXPECT_EQ(StandardMessageCodec::encode(*decoded), bytes);
    EXPECT_EQ((*decoded->asList())[4].kind(), EncodableValue::Kind::Int64);

    // Each kind alone too, where alignment starts at another offset.
    for (const EncodableValue &element : *value.asList())
        EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(element)), element);
}

TEST(Codec, MapsKeepTheirEntryOrder)
{
    // The order z, a, m is neither ascending nor descending, so a map that sorted its keys would
    // fail.
    const QByteArray bytes = StandardMessageCodec::encode(EncodableMap{{u"z", 1}, {u"a", 2}, {u"m", 3}});
    const std::optional<EncodableValue> decoded = StandardMessageCodec::decode(bytes);
    ASSERT_TRUE(decoded && decoded->asMap());
    QStringList keys;
    for (const auto &[key, value] : *decoded->asMap())
        keys.append(*key.asString());
    EXPECT_EQ(keys, (QStringList{u"z"_s, u"a"_s, u"m"_s}));
    EXPECT_EQ(StandardMessageCodec::encode(*decoded), bytes);
}

// A value and its one encoding, checked in both directions.
struct ExactBytes
{
    const char *name;
    EncodableValue value;
    QByteArray bytes;
};

TEST(Codec, EncodesExactBytes)
{
    // One length for each longer size form, lowest byte first: 300 is 0x012c and is written fe 2c
    // 01, while 70000 is 0x00011170 and is written ff 70 11 01 00.
    const QByteArray bytes300(300, 'a');
    const QByteArray bytes70000(70000, '\x5a');
    // A plain qint64 takes the 32-bit form wherever it fits: 2147483647 gets tag 03 and 2147483648
    // tag 04, while EncodableValue::int64 keeps 04 even for 7. Padding follows the offset: the
    // data of a lone 1.5 would start at byte 1 and needs seven zeros to reach 8. In the list its
    // tag sits at byte 6, the data would start at 7, and one zero is enough.
    const std::vector<ExactBytes> cases{
        {"null", nullptr, hex("00")},
        {"true", true, hex("01")},
        {"false", false, hex("02")},
        {"0", 0, hex("0300000000")},
        {"-1", -1, hex("03ffffffff")},
        {"2^31-1 as any integer", qint64(2147483647), hex("03ffffff7f")},
        {"2^31", qint64(2147483648), hex("040000008000000000")},
        {"-2^31-1", qint64(-2147483649), hex("04ffffff7fffffffff")},
        {"7 sent as 64-bit", EncodableValue::int64(7), hex("040700000000000000")},
        {"1.5 padded after the tag", 1.5, hex("06") + zeros(7) + onePointFive},
        {"double in a list after a short string, padded from the message start", EncodableList{u"ab", 1.5},
            hex("0c020702616206") + zeros(1) + onePointFive},
        {"empty string", QString(), hex("0700")},
        {"é", u"é", hex("0702c3a9")},
        {"253-byte string", QString(253, QLatin1Char('a')), hex("07fd") + QByteArray(253, 'a')},
        {"300-byte string", QString::fromLatin1(bytes300), hex("07fe2c01") + bytes300},
        {"70,000-byte array", bytes70000, hex("08ff70110100") + bytes70000},
        {"int32 array aligned to 4", std::vector<qint32>{1, -1}, hex("09020000") + hex("01000000ffffffff")},
        {"int64 array aligned to 8", std::vector<qint64>{7}, hex("0a01") + zeros(6) + hex("0700000000000000")},
        {"double array aligned to 8", std::vector<double>{1.5}, hex("0b01") + zeros(6) + onePointFive},
        {"nested lists and maps",
            EncodableMap{{u"a", EncodableList{1, EncodableMap{{u"b", nullptr}}}}, {2, EncodableList{EncodableList{}}}},
            hex("0d02 070161 0c02 0301000000 0d01 070162 00 0302000000 0c01 0c00")},
    };
    for (const ExactBytes &c : cases) {
        EXPECT_EQ(StandardMessageCodec::encode(c.value).toHex(), c.bytes.toHex()) << c.name;
        EXPECT_EQ(StandardMessageCodec::decode(c.bytes), c.value) << c.name;
    }
}

TEST(Codec, SizeFormsAtTheirBoundaries)
{
    // Sizes up to 253 take a single byte. 254 is itself the marker for two bytes to follow and 255
    // the marker for four, so the size 254 already needs the longer form, fe fe 00, and 65536
    // moves on to ff.
    const std::vector<std::pair<qsizetype, QByteArray>> cases{
        {253, hex("fd")},
        {254, hex("fefe00")},
        {65535, hex("feffff")},
        {65536, hex("ff00000100")},
    };
    for (const auto &[size, prefix] : cases) {
        const QByteArray payload(size, 'b');
        const QByteArray bytes = StandardMessageCodec::encode(payload);
        EXPECT_EQ(bytes.left(1 + prefix.size()).toHex(), QByteArray(hex("08") + prefix).toHex()) << size;
        // Tag, size and data are all there is: a byte array gets no padding.
        EXPECT_EQ(bytes.size(), 1 + prefix.size() + size);
        EXPECT_EQ(StandardMessageCodec::decode(bytes), EncodableValue(payload)) << size;
    }
}

TEST(Codec, RefusesTruncatedAndMalformedMessages)
{
    // 100,000 lists of one element around a null. Its sizes are all true, so only a limit on depth
    // refuses it, and a reader that recursed without one could run out of stack.
    QByteArray deepNesting;
    for (int i = 0; i < 100000; ++i)
        deepNesting += hex("0c01");
    deepNesting += hex("00");

    // A size is only a claim and has to be checked against the bytes left. The double array, for
    // instance, announces 4294967295 elements and holds one; the int32 array announces two and
    // holds one.
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"empty", {}},
        {"unknown tag 5", hex("05")},
        {"unknown tag 14", hex("0e")},
        {"unknown tag 255", hex("ff")},
        {"trailing byte", hex("0000")},
        {"truncated int32", hex("03010000")},
        {"truncated int64", hex("0401000000000000")},
        {"double without its padding", hex("06000000")},
        {"truncated double", hex("06") + zeros(7) + hex("00000000")},
        {"string longer than the message", hex("0705616263")},
        {"size form 254 truncated", hex("07fe01")},
        {"size form 255 truncated", hex("08ff0000")},
        {"invalid UTF-8", hex("0701ff")},
        {"truncated UTF-8 sequence", hex("0701c3")},
        {"byte array longer than the message", hex("08ffffffffff00")},
        {"int32 array truncated", hex("0902000001000000")},
        {"int64 array without its padding", hex("0a01")},
        {"double array of 2^32-1 elements", hex("0bffffffffff") + zeros(2) + onePointFive},
        {"list of 2^32-1 elements", hex("0cffffffffff00")},
        {"list shorter than its size", hex("0c030000")},
        {"map key without value", hex("0d01070161")},
        {"map of 2^16-1 entries", hex("0dfeffff0000")},
        {"nesting deeper than any message", deepNesting},
    };
    for (const auto &[name, bytes] : cases)
        EXPECT_EQ(StandardMessageCodec::decode(bytes), std::nullopt) << name;

    // Every strict prefix of a valid message is refused too.
    const QByteArray whole = StandardMessageCodec::encode(everyKind());
    // The outer list states its number of elements at the start, so wherever the message is cut,
    // something it promised is missing.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_EQ(StandardMessageCodec::decode(whole.left(length)), std::nullopt) << length;
}

// Decodes in a child whose address space may grow by 256 MB only, and ends it: 0 when the
// message decoded to none. The sanitizers' large reservations are made before, so the limit counts
// from what is mapped already.
[[noreturn]] void decodeWithLittleRoom(const QByteArray &message)
{
    // The first field of statm is the size of the mapped address space, in pages.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    const rlimit limit{pages * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20), RLIM_INFINITY};
    // Exit code 2 tells a limit that could not be set from code 1, a message that decoded when it
    // should not.
    if (!statm || setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    // _Exit runs no destructors or exit handlers, so nothing but the decoding decides the code.
    std::_Exit(StandardMessageCodec::decode(message) ? 1 : 0);
}

TEST(Codec, CountsReserveNoMoreThanTheMessageCanHold)
{
    // Lists nested deeper than the reader goes, each claiming every byte left of a 1 MB message.
    constexpr qsizetype messageBytes = 1 << 20;
    QByteArray message;
    // Each level takes six bytes: the list tag, ff and a four-byte count. The first count is
    // 1048576 - 2 - 4 = 1048570, exactly the bytes that follow it. Every count therefore passes a
    // check against the bytes left, and a reader that reserved that many elements on each level
    // would need room for about a million of them hundreds of times over.
    for (int depth = 0; depth <= 300; ++depth) {
        message += hex("0cff");
        char count[4];
        qToLittleEndian(quint32(messageBytes - message.size() - 4), count);
        message.append(count, 4);
    }
    // The zeros decode as nulls and make the message as long as the counts claim.
    message.resize(messageBytes, '\0');
    // EXPECT_EXIT runs the call in a child process, so the memory limit does not touch the other
    // tests.
    EXPECT_EXIT(decodeWithLittleRoom(message), testing::ExitedWithCode(0), "");
}

TEST(Codec, ReadsNestingOfRealDepth)
{
    // The 1 ends up inside 100 lists, a depth that the limit on nesting has to leave room for.
    EncodableValue value = 1;
    for (int i = 0; i < 100; ++i)
        value = EncodableList{value};
    EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(value)), value);
}

TEST(MethodCodec, EncodesCallsAsNameThenArgument)
{
    // The name is an ordinary encoded string and the argument an ordinary value right behind it,
    // with nothing around them: 07 06 and the six letters of launch, then 0d 01 for a map of one
    // entry.
    const MethodCall call{u"launch"_s, EncodableMap{{u"url", u"a"}}};
    const QByteArray bytes = StandardMethodCodec::encodeMethodCall(call);
    EXPECT_EQ(bytes.toHex(), hex("07066c61756e6368 0d01 070375726c 070161").toHex());
    EXPECT_EQ(StandardMethodCodec::decodeMethodCall(bytes), call);
    // A call without arguments still carries a null, since a name alone is refused.
    EXPECT_EQ(StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall({u"ping"_s, {}})),
        (MethodCall{u"ping"_s, nullptr}));
}

TEST(MethodCodec, RefusesMalformedCalls)
{
    // A call is exactly two values, the first a string. In 0701610000 the name a and a null
    // argument are complete, and the last byte is one too many.
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"empty", {}},
        {"name that is no string", hex("030100000000")},
        {"name without argument", hex("070161")},
        {"trailing bytes", hex("0701610000")},
        {"truncated argument", hex("07016103")},
    };
    for (const auto &[name, bytes] : cases)
        EXPECT_EQ(StandardMethodCodec::decodeMethodCall(bytes), std::nullopt) << name;
}

TEST(MethodCodec, EncodesEnvelopes)
{
    // The padding of a double counts the envelope byte: it starts from the whole message.
    const QByteArray success = StandardMethodCodec::encodeSuccessEnvelope(1.5);
    // The envelope byte and the tag put the data at byte 2, so six zeros reach 8, where a double
    // encoded alone needs seven.
    EXPECT_EQ(success.toHex(), QByteArray(hex("0006") + zeros(6) + onePointFive).toHex());
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(success), MethodResult::success(1.5));

    const QByteArray error = StandardMethodCodec::encodeErrorEnvelope(u"E"_s, u"bad"_s, EncodableList{1});
    // After the envelope byte 01 come three encoded values in fixed order: code, message and
    // details.
    EXPECT_EQ(error.toHex(), hex("01 070145 0703626164 0c01 0301000000").toHex());
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(error), MethodResult::error(u"E"_s, u"bad"_s, EncodableList{1}));

    // The empty reply means not implemented, so no bytes at all is a valid envelope, although it
    // is not a valid call.
    EXPECT_TRUE(StandardMethodCodec::encodeResult(MethodResult::notImplemented()).isEmpty());
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope({}), MethodResult::notImplemented());
    // A peer may send an error without a message.
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(hex("0107014500 00")), MethodResult::error(u"E"_s));
}

TEST(MethodCodec, RefusesMalformedEnvelopes)
{
    // The error cases differ by single bytes: 0107014500 ends after a null message and lacks its
    // details, one more 00 would make it valid, and a second is a trailing byte.
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"unknown envelope byte", hex("0200")},
        {"success without value", hex("00")},
        {"success with trailing bytes", hex("000000")},
        {"error code that is no string", hex("0100000000")},
        {"error message that is no string", hex("010701450300000000 00")},
        {"error without details", hex("0107014500")},
        {"error with trailing bytes", hex("010701450000 00")},
    };
    for (const auto &[name, bytes] : cases)
        EXPECT_EQ(StandardMethodCodec::decodeEnvelope(bytes), std::nullopt) << name;
}

} // namespace
