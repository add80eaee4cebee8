#pragma once

// The tray menu's commands as the host sends them: "mini" and "park".
enum class TrayCommand { showMiniTimer, parkThought };
