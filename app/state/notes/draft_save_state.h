#pragma once

// What an editor's footer shows about its autosave. Never stored.
enum class DraftSaveState { idle, saving, saved, storageFull, error };
