/*
 * Answers from one process-wide flag that starts false and changes only through setForTests.
 */
#include "platform/block_all_offer.h"

namespace {
bool blockAllOffered = false;
} // namespace

namespace BlockAllOffer {

bool offered()
{
    return blockAllOffered;
}

void setForTests(bool offered)
{
    blockAllOffered = offered;
}

} // namespace BlockAllOffer
