/*
 * Turns a gate decision into a short text key, with a letter for its kind followed by the values
 * that tell decisions of that kind apart.
 */
#include "platform/desktop/gate_decision.h"

namespace {

template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};

} // namespace

QString decisionKey(const GateDecision &decision)
{
    return std::visit(Overloaded{
                          [](const GateTimeUp &d) { return QStringLiteral("T|%1").arg(d.limitMinutes); },
                          [](const GateLimitReached &d) { return QStringLiteral("L|%1").arg(d.openLimit); },
                          [](const GatePause &d) {
                              // Only whether minutesLeft is set counts, so a third open of five
                              // gives "P|3|5|true" with 12 or 11 minutes left.
                              return QStringLiteral("P|%1|%2|%3")
                                  .arg(d.openNumber)
                                  .arg(d.openLimit ? QString::number(*d.openLimit) : QStringLiteral("null"),
                                      d.minutesLeft ? QStringLiteral("true") : QStringLiteral("false"));
                          },
                      },
        decision);
}
