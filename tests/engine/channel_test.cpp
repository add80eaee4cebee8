/*
 * Exercises MethodChannel end to end between the two BinaryMessenger sides, host and app. A call
 * made on one side is encoded, waits for the event loop, reaches the handler registered under the
 * same channel name on the other side, and ends as a MethodResult that awaitOrFail hands to the
 * test. The messengers are reached through static functions and outlive a test, so the fixture
 * resets them before and after each one.
 */
#include "await.h"
#include "channels/method_channel.h"
#include "channels/standard_method_codec.h"
#include "codec_printing.h"
#include "test_environment.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString channelName = u"stellwick.test/channel"_s;

class ChannelTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        BinaryMessenger::resetForTests();
    }
    void TearDown() override
    {
        // Many handlers here capture locals of the test body by reference, so none may be left to
        // run in a later test.
        BinaryMessenger::resetForTests();
        TestEnvironment::TearDown();
    }

    // Two handles with one name, one for each side: a handler set on either answers the calls made
    // through the other.
    MethodChannel hostChannel{channelName, BinaryMessenger::host()};
    MethodChannel appChannel{channelName, BinaryMessenger::app()};
};

TEST_F(ChannelTest, CallWithoutHandlerIsNotImplemented)
{
    EXPECT_TRUE(awaitOrFail(appChannel.invokeMethod(u"getForeground"_s)).isNotImplemented());
    EXPECT_TRUE(awaitOrFail(hostChannel.invokeMethod(u"onForeground"_s)).isNotImplemented());

    // A handler on the caller's own side does not answer its calls.
    appChannel.setMethodCallHandler([](const MethodCall &, MethodReply reply) { reply.success(true); });
    EXPECT_TRUE(awaitOrFail(appChannel.invokeMethod(u"getForeground"_s)).isNotImplemented());

    // Nor does a removed handler.
    hostChannel.setMethodCallHandler([](const MethodCall &, MethodReply reply) { reply.success(true); });
    hostChannel.setMethodCallHandler({});
    EXPECT_TRUE(awaitOrFail(appChannel.invokeMethod(u"getForeground"_s)).isNotImplemented());
}

TEST_F(ChannelTest, HandlerAnswersCallsFromTheOtherSide)
{
    std::vector<MethodCall> received;
    hostChannel.setMethodCallHandler([&](const MethodCall &call, MethodReply reply) {
        received.push_back(call);
        if (call.method == u"echo")
            reply.success(call.arguments);
        else
            reply.notImplemented();
    });
    // The 7 would fit 32 bits, so its kind after the round trip shows whether the 64-bit width was
    // kept.
    const EncodableValue arguments = EncodableMap{{u"hwnd", EncodableValue::int64(7)}, {u"list", EncodableList{1.5}}};

    auto echo = appChannel.invokeMethod(u"echo"_s, arguments);
    // Delivery waits for the event loop.
    EXPECT_TRUE(received.empty());
    const MethodResult result = awaitOrFail(std::move(echo));
    EXPECT_EQ(result, MethodResult::success(arguments));
    EXPECT_EQ(result.value()[u"hwnd"].kind(), EncodableValue::Kind::Int64);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (MethodCall{u"echo"_s, arguments}));

    EXPECT_TRUE(awaitOrFail(appChannel.invokeMethod(u"unknown"_s)).isNotImplemented());
}

TEST_F(ChannelTest, HostCallsIntoTheApplicationTheSameWay)
{
    appChannel.setMethodCallHandler([](const MethodCall &call, MethodReply reply) {
        if (call.method == u"onMiniMode")
            reply.success(call.arguments[u"enabled"]);
        else
            reply.notImplemented();
    });
    EXPECT_EQ(awaitOrFail(hostChannel.invokeMethod(u"onMiniMode"_s, EncodableMap{{u"enabled", false}})),
        MethodResult::success(false));
    EXPECT_TRUE(awaitOrFail(hostChannel.invokeMethod(u"onTrayCommand"_s)).isNotImplemented());
}

TEST_F(ChannelTest, ErrorReachesTheCallerWhole)
{
    hostChannel.setMethodCallHandler([](const MethodCall &, MethodReply reply) {
        // The details are a structured value of their own, here a map with an empty list, and must
        // arrive as such and not as text.
        reply.error(u"BAD_ARGUMENT"_s, u"hwnd is missing"_s, EncodableMap{{u"got", EncodableList{}}});
    });
    const MethodResult result = awaitOrFail(appChannel.invokeMethod(u"blockWindow"_s));
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.errorCode(), u"BAD_ARGUMENT"_s);
    EXPECT_EQ(result.errorMessage(), u"hwnd is missing"_s);
    EXPECT_EQ(result.errorDetails(), (EncodableMap{{u"got", EncodableList{}}}));
    EXPECT_TRUE(result.value().isNull());
}

TEST_F(ChannelTest, LateReplyReachesTheCaller)
{
    std::optional<MethodReply> kept;
    // Copying the reply out keeps the call open. The handler's own copy goes when it returns, yet
    // that must not count as a reply dropped unanswered.
    hostChannel.setMethodCallHandler([&](const MethodCall &, MethodReply reply) { kept = reply; });

    auto call = appChannel.invokeMethod(u"listApps"_s);
    ASSERT_TRUE(waitUntil([&] { return kept.has_value(); }));
    // Gives an answer sent too early the chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(call.isReady());

    kept->success(EncodableList{u"notepad.exe"});
    EXPECT_EQ(awaitOrFail(std::move(call)), MethodResult::success(EncodableList{u"notepad.exe"}));
}

TEST_F(ChannelTest, SecondReplyIsIgnoredAndLoggedOnce)
{
    hostChannel.setMethodCallHandler([](const MethodCall &, MethodReply reply) {
        reply.success(1);
        reply.error(u"late"_s);
        reply.success(3);
    });
    EXPECT_EQ(awaitOrFail(appChannel.invokeMethod(u"showWindow"_s)), MethodResult::success(1));
    const QString line = u"MethodChannel stellwick.test/channel: a second reply to showWindow was ignored"_s;
    // Two replies too many were made, the error and the 3, but they leave one line between them.
    EXPECT_EQ(logLines().count(line), 1);
}

TEST_F(ChannelTest, ReplyDroppedUnansweredIsAnError)
{
    // The unnamed reply is destroyed with no answer given, which must end the call with an error
    // and not leave the caller waiting.
    hostChannel.setMethodCallHandler([](const MethodCall &, MethodReply) {});
    const MethodResult result = awaitOrFail(appChannel.invokeMethod(u"getProxy"_s));
    EXPECT_TRUE(result.isError());
    EXPECT_EQ(result.errorCode(), MethodReply::noReplyCode);
    EXPECT_TRUE(logged(u"MethodChannel stellwick.test/channel: getProxy was dropped without a reply"_s));
}

TEST_F(ChannelTest, HandlerExceptionBecomesAnError)
{
    // The reply goes unanswered here too, but the caller must learn of the exception and not of a
    // missing reply.
    hostChannel.setMethodCallHandler([](const MethodCall &call, MethodReply) {
        if (call.method == u"throw")
            throw std::runtime_error("no such window");
        // An int has no what() to pass on, so the caller gets a fixed text.
        throw 42;
    });
    EXPECT_EQ(awaitOrFail(appChannel.invokeMethod(u"throw"_s)),
        MethodResult::error(MethodChannel::handlerExceptionCode, u"no such window"_s));
    EXPECT_EQ(awaitOrFail(appChannel.invokeMethod(u"other"_s)),
        MethodResult::error(MethodChannel::handlerExceptionCode, u"unknown exception"_s));
    EXPECT_TRUE(logged(u"MethodChannel stellwick.test/channel: the handler of throw threw: no such window"_s));

    // An answer given before the exception stands.
    hostChannel.setMethodCallHandler([](const MethodCall &, MethodReply reply) {
        reply.success(true);
        throw std::runtime_error("after");
    });
    EXPECT_EQ(awaitOrFail(appChannel.invokeMethod(u"answered"_s)), MethodResult::success(true));
}

TEST_F(ChannelTest, MalformedBytesOnEitherLegAreErrors)
{
    bool handlerRan = false;
    hostChannel.setMethodCallHandler([&](const MethodCall &, MethodReply reply) {
        handlerRan = true;
        reply.success();
    });
    // Sent through the messenger because the channel itself would encode a proper call. 07
    // announces a string and 01 a length of one byte, but no byte follows, so there is no method
    // name to hand to the handler.
    const QByteArray reply = awaitOrFail(BinaryMessenger::app().send(channelName, QByteArray::fromHex("0701")));
    EXPECT_FALSE(handlerRan);
    const std::optional<MethodResult> decoded = StandardMethodCodec::decodeEnvelope(reply);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->errorCode(), MethodChannel::malformedMessageCode);

    // This raw handler replaces the channel's own under the same name, so the test controls the
    // reply bytes. The first, 02, is no envelope the method codec knows.
    BinaryMessenger::host().setMessageHandler(
        channelName, [](const QByteArray &, BinaryReply binary) { binary.send(QByteArray::fromHex("0206")); });
    const MethodResult result = awaitOrFail(appChannel.invokeMethod(u"getIdleSeconds"_s));
    EXPECT_EQ(result.errorCode(), MethodChannel::malformedMessageCode);
    EXPECT_TRUE(logged(u"MethodChannel stellwick.test/channel: the reply to getIdleSeconds does not decode"_s));
}

TEST_F(ChannelTest, CallSentWithoutAwaitingStillArrives)
{
    std::optional<MethodCall> received;
    appChannel.setMethodCallHandler([&](const MethodCall &call, MethodReply reply) {
        received = call;
        reply.success();
    });
    {
        // The returned object is destroyed at the end of this block, before the event loop has
        // delivered the call.
        auto dropped = hostChannel.invokeMethod(u"onForeground"_s, EncodableMap{{u"pid", EncodableValue::int64(42)}});
    }
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_EQ(received->arguments[u"pid"], EncodableValue::int64(42));
    // Lets the reply come back as well, now that nobody waits for it.
    QCoreApplication::processEvents();
}

TEST_F(ChannelTest, CallOutlivesTheChannelHandle)
{
    hostChannel.setMethodCallHandler([](const MethodCall &call, MethodReply reply) { reply.success(call.method); });
    // The temporary channel is gone once this statement ends, before delivery, so the pending call
    // must not depend on it.
    auto call = MethodChannel(channelName, BinaryMessenger::app()).invokeMethod(u"isPackaged"_s);
    EXPECT_EQ(awaitOrFail(std::move(call)), MethodResult::success(u"isPackaged"_s));
}

} // namespace
