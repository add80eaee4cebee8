/*
 * Checks the random source through its results alone: sizes, the hex alphabet, the range, and that
 * two draws differ.
 */
#include "security/secure_random.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

TEST(SecureRandom, BytesAreFreshEachDraw)
{
    EXPECT_EQ(SecureRandom::bytes(0).size(), 0);
    const QByteArray first = SecureRandom::bytes(32);
    EXPECT_EQ(first.size(), 32);
    EXPECT_NE(first, SecureRandom::bytes(32));
}

TEST(SecureRandom, HexIdsAreLowerCaseTwoDigitsPerByte)
{
    for (const auto &[bytes, digits] : {std::pair{qsizetype(16), 32}, {24, 48}, {1, 2}}) {
        // The 16-byte row calls hexId() with no argument, so it also pins the default: 32 digits.
        const QString id = bytes == 16 ? SecureRandom::hexId() : SecureRandom::hexId(bytes);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{%1}$").arg(digits)).match(id).hasMatch())
            << id.toStdString();
    }
    EXPECT_NE(SecureRandom::hexId(), SecureRandom::hexId());
}

TEST(SecureRandom, BelowStaysInRangeAndReachesEveryValue)
{
    EXPECT_EQ(SecureRandom::below(0), 0u);
    EXPECT_EQ(SecureRandom::below(1), 0u);
    QSet<quint32> seen;
    // If all 36 values are equally likely, the chance that 5000 draws miss a given one is
    // (35/36)^5000, about 10^-61.
    for (int i = 0; i < 5000; ++i) {
        const quint32 value = SecureRandom::below(36);
        ASSERT_LT(value, 36u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 36);
}
