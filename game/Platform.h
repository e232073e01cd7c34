// The platform of a run: what stands between the play code and the machine
// it runs on. The run owns it and hands it to start-up (StartUp.h), to the
// input step of each frame (Input.h) and to shutdown; the state of play
// (GameState.h) holds nothing of it.
#ifndef TOVO_PLATFORM_H
#define TOVO_PLATFORM_H

#include "ControllerPad.h"  // Required for: ControllerPad
#include "DesktopPad.h"     // Required for: DesktopPad
#include "PanelScreen.h"    // Required for: PanelScreen
#include "Signals.h"        // Required for: StopSignals

namespace tovo {

// Which platform a run takes, chosen by the executable's entry routine:
// the desktop's (the desktop and the old handheld's device package: the
// keyboard, the window and the device's button numbers), or a handheld
// port's (tovo_port: the pad read through the firmware's controller mapping,
// the frames shown on the whole panel).
enum class PlatformChoice { desktop, handheld_port };

struct Platform {
    DesktopPad desktop_pad;    // the keyboard, the window and a gamepad as the pad
    StopSignals stop_signals;  // held by start-up before SDL_Init, let go by shutdown
    // A handheld port (start_platform sets it from the run's PlatformChoice):
    // joystick 0 read through the device's controller mapping, and the
    // frames shown on the whole panel.
    bool handheld_port = false;
    ControllerPad controller_pad;
    PanelScreen panel_screen;
};

}  // namespace tovo

#endif
