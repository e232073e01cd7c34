/*
    The canvas joystick driver: the page's gamepad, through the browser's
    Gamepad API, as SDL 1.2 joystick 0. Part of the web build of Tovo; under
    the licence of the SDL 1.2 source it is compiled into (GNU LGPL 2.1 or
    later).

    There is always one joystick: the first gamepad that the browser lists
    (navigator.getGamepads()), read anew at each update, so that a pad
    connected after SDL started works as soon as the browser offers it, and
    one disconnected lets go of everything it held. While the browser lists
    none, it is asked again every 100 ms rather than at every update (each
    answer is a new snapshot of every pad, made for nothing), and the
    updates between make no call into the page. It has 17 buttons, one
    hat and 4 axes, as the standard mapping lays a pad out: buttons 0 to 11
    and 16 keep their numbers (8 is Back or Select); the D-pad (the standard
    buttons 12 to 15: up, down, left, right) is hat 0; the two sticks are
    axes 0 to 3, -32768 to 32767, up and left negative. A pad without the
    standard mapping gives its first 17 buttons and 4 axes as they come, and
    no hat.

    While the page is hidden or has lost focus the pad reads as none, so
    that everything it held is released, as the keys are (a hidden page's
    browser may keep giving the pad's last state, pressed for good); it
    reads again once the page has focus. Where the page may not use the
    Gamepad API (a Permissions-Policy of gamepad=() makes getGamepads throw
    SecurityError), the pad reads as none for good, and the page plays on
    with its keys.
*/
#include "SDL_config.h"

#ifdef SDL_JOYSTICK_CANVAS

#include <emscripten.h>

#include "SDL_events.h"
#include "SDL_joystick.h"
#include "../SDL_sysjoystick.h"
#include "../SDL_joystick_c.h"

#define CANVAS_BUTTONS 17
#define CANVAS_AXES 4

/* The state read from the pad: buttons 0 to 16 (12 to 15 are the D-pad's
   when standard), axes, and whether it is standard. */
struct joystick_hwdata {
	int buttons[CANVAS_BUTTONS];
	int axes[CANVAS_AXES];
	int hat;
	double next_look;	/* while none is listed: the page's clock (ms) of the next look */
};

/* The count of joysticks: SDL_JoystickInit takes it as SDL_numjoysticks. */
int SDL_SYS_JoystickInit(void)
{
	EM_ASM({
		if (typeof window === 'undefined' || Module['canvasPadFocus']) {
			return;
		}
		var focus = Module['canvasPadFocus'] = { lost: false };
		window.addEventListener('blur', function() { focus.lost = true; });
		window.addEventListener('focus', function() { focus.lost = false; });
	});
	return(1);
}

const char *SDL_SYS_JoystickName(int index)
{
	return "the page's gamepad";
}

int SDL_SYS_JoystickOpen(SDL_Joystick *joystick)
{
	joystick->hwdata = (struct joystick_hwdata *)SDL_malloc(sizeof(*joystick->hwdata));
	if ( joystick->hwdata == NULL ) {
		SDL_OutOfMemory();
		return(-1);
	}
	SDL_memset(joystick->hwdata, 0, sizeof(*joystick->hwdata));
	joystick->nbuttons = CANVAS_BUTTONS;
	joystick->nhats = 1;
	joystick->naxes = CANVAS_AXES;
	joystick->nballs = 0;
	return(0);
}

/* Reads the first pad into state: 1 for each pressed button, each axis
   from -32768 to 32767; all 0 when there is none. Whether the pad has the
   standard mapping. While the browser lists no pad, the next look waits
   for state->next_look, without a call into the page. */
static int CANVAS_ReadPad(struct joystick_hwdata *state)
{
	const double now = emscripten_get_now();
	int standard;

	if ( now < state->next_look ) {
		return 0;
	}
	/* 1 standard, 0 not (or no pad to read now), -1 none listed */
	standard = EM_ASM_INT({
		if (typeof navigator === 'undefined' || !navigator.getGamepads || Module['canvasPadRefused']) {
			return 0;
		}
		if (typeof document !== 'undefined' &&
		    (document.hidden || (Module['canvasPadFocus'] && Module['canvasPadFocus'].lost))) {
			return 0;
		}
		var pads;
		try {
			pads = navigator.getGamepads();
		} catch (error) {
			Module['canvasPadRefused'] = true;
			return 0;
		}
		var pad = null;
		var i;
		for (i = 0; pads && i < pads.length && pad === null; ++i) {
			if (pads[i] && pads[i].connected !== false) {
				pad = pads[i];
			}
		}
		if (pad === null) {
			return -1;
		}
		var buttons = $0 >> 2;
		var axes = $1 >> 2;
		for (i = 0; i < $2 && i < pad.buttons.length; ++i) {
			var button = pad.buttons[i];
			HEAP32[buttons + i] = (typeof button === 'object' ? button.pressed : button > 0.5) ? 1 : 0;
		}
		for (i = 0; i < $3 && i < pad.axes.length; ++i) {
			var value = Math.round(pad.axes[i] * 32767);
			HEAP32[axes + i] = Math.max(-32768, Math.min(32767, value));
		}
		return pad.mapping === 'standard' ? 1 : 0;
	}, state->buttons, state->axes, CANVAS_BUTTONS, CANVAS_AXES);
	if ( standard < 0 ) {
		state->next_look = now + 100;
		return 0;
	}
	return standard;
}

/* The hat position of the standard mapping's D-pad buttons. */
static int CANVAS_HatOf(const int *buttons)
{
	int hat = SDL_HAT_CENTERED;
	if ( buttons[12] && !buttons[13] ) {
		hat |= SDL_HAT_UP;
	}
	if ( buttons[13] && !buttons[12] ) {
		hat |= SDL_HAT_DOWN;
	}
	if ( buttons[14] && !buttons[15] ) {
		hat |= SDL_HAT_LEFT;
	}
	if ( buttons[15] && !buttons[14] ) {
		hat |= SDL_HAT_RIGHT;
	}
	return hat;
}

void SDL_SYS_JoystickUpdate(SDL_Joystick *joystick)
{
	struct joystick_hwdata *last = joystick->hwdata;
	struct joystick_hwdata now;
	int i;

	SDL_memset(&now, 0, sizeof now);
	now.next_look = last->next_look;
	if ( CANVAS_ReadPad(&now) ) {
		now.hat = CANVAS_HatOf(now.buttons);
		for ( i = 12; i <= 15; ++i ) {
			now.buttons[i] = 0;
		}
	}
	for ( i = 0; i < CANVAS_BUTTONS; ++i ) {
		if ( now.buttons[i] != last->buttons[i] ) {
			SDL_PrivateJoystickButton(joystick, (Uint8)i,
				now.buttons[i] ? SDL_PRESSED : SDL_RELEASED);
		}
	}
	if ( now.hat != last->hat ) {
		SDL_PrivateJoystickHat(joystick, 0, (Uint8)now.hat);
	}
	for ( i = 0; i < CANVAS_AXES; ++i ) {
		if ( now.axes[i] != last->axes[i] ) {
			SDL_PrivateJoystickAxis(joystick, (Uint8)i, (Sint16)now.axes[i]);
		}
	}
	*last = now;
}

void SDL_SYS_JoystickClose(SDL_Joystick *joystick)
{
	SDL_free(joystick->hwdata);
	joystick->hwdata = NULL;
}

void SDL_SYS_JoystickQuit(void)
{
	return;
}

#endif /* SDL_JOYSTICK_CANVAS */
