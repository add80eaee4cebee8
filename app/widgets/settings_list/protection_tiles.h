#pragma once

class QWidget;

// The rows of the Protection group: on the desktop the start-at-sign-in, tray and websites rows;
// in the phone form one notice that app blocking needs the phone build. Asks the protection
// status to check again when made.
QWidget *makeProtectionTiles();
