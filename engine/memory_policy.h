#pragma once

namespace MemoryPolicy {

// Keeps memory the process frees for its own next use instead of handing it back to the system
// at once. Called once, at the start of the process.
void keepFreedMemory();

} // namespace MemoryPolicy
