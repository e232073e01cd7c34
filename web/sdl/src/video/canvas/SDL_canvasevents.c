/*
    The canvas video driver's events: the page's keyboard as SDL 1.2 key
    events. Part of the web build of Tovo; under the licence of the SDL 1.2
    source it is compiled into (GNU LGPL 2.1 or later).

    The page's key presses and releases wait in a queue of the page
    (Module.canvasKeys) until SDL pumps its events, in SDL_PollEvent: each
    then becomes SDL_KEYDOWN or SDL_KEYUP, in the order they came. A key
    that the browser repeats while it is held gives one press only, as SDL
    gives without key repeat. The keys are those of KeyboardEvent.code: the
    arrows, Escape, Return, space, the letters and the digits; while SDL's
    video runs the page scrolls for none of them, and once it has quit they
    are the page's again.

    When the page loses focus or is hidden (another tab, another window, a
    minimized browser), every key held is released, as SDL does on a
    desktop when its window loses focus: the key's own release goes
    elsewhere, and the game would hold it for good. A key still held on
    the way back counts again once pressed again.
*/
#include "SDL_config.h"

#if SDL_VIDEO_DRIVER_CANVAS

#include <emscripten.h>

#include "SDL.h"
#include "../../events/SDL_sysevents.h"
#include "../../events/SDL_events_c.h"

#include "SDL_canvasvideo.h"

/* A queued key: its SDLKey, and whether it was pressed (0x10000). */
#define CANVAS_KEY_PRESSED 0x10000

void CANVAS_InitOSKeymap(_THIS)
{
	EM_ASM({
		Module['canvasKeysOpen'] = true;
		if (Module['canvasKeys']) {
			Module['canvasKeys'].length = 0;
			for (var key in Module['canvasKeysHeld']) {
				delete Module['canvasKeysHeld'][key];
			}
			return;
		}
		var codes = ({
			'ArrowUp': $0, 'ArrowDown': $1, 'ArrowRight': $2, 'ArrowLeft': $3,
			'Escape': $4, 'Enter': $5, 'Space': $6
		});
		var i;
		for (i = 0; i < 26; ++i) {
			codes['Key' + String.fromCharCode(65 + i)] = $7 + i;
		}
		for (i = 0; i < 10; ++i) {
			codes['Digit' + i] = $8 + i;
		}
		var queue = [];
		var held = {};
		Module['canvasKeys'] = queue;
		Module['canvasKeysHeld'] = held;
		var listen = function(event, pressed) {
			var key = codes[event.code];
			if (key === undefined || !Module['canvasKeysOpen']) {
				return;
			}
			event.preventDefault();
			if (event.repeat || pressed === (held[key] === true)) {
				return;
			}
			if (pressed) {
				held[key] = true;
			} else {
				delete held[key];
			}
			queue.push(pressed ? (key | $9) : key);
		};
		var releaseAll = function() {
			for (var key in held) {
				delete held[key];
				if (Module['canvasKeysOpen']) {
					queue.push(Number(key));
				}
			}
		};
		window.addEventListener('keydown', function(event) { listen(event, true); });
		window.addEventListener('keyup', function(event) { listen(event, false); });
		window.addEventListener('blur', releaseAll);
		window.addEventListener('pagehide', releaseAll);
		document.addEventListener('visibilitychange', function() {
			if (document.hidden) {
				releaseAll();
			}
		});
	}, SDLK_UP, SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE,
	   SDLK_a, SDLK_0, CANVAS_KEY_PRESSED);
}

/* Once the video subsystem has gone, the page's keys are its own again. */
void CANVAS_CloseKeys(void)
{
	EM_ASM({
		Module['canvasKeysOpen'] = false;
		if (Module['canvasKeys']) {
			Module['canvasKeys'].length = 0;
			for (var key in Module['canvasKeysHeld']) {
				delete Module['canvasKeysHeld'][key];
			}
		}
	});
}

/* The next queued key, or -1 when none waits. */
static int CANVAS_NextKey(void)
{
	return EM_ASM_INT({
		var queue = Module['canvasKeys'];
		return (queue && queue.length) ? queue.shift() : -1;
	});
}

void CANVAS_PumpEvents(_THIS)
{
	int key;

	while ( (key = CANVAS_NextKey()) >= 0 ) {
		SDL_keysym keysym;
		SDL_memset(&keysym, 0, sizeof keysym);
		keysym.sym = (SDLKey)(key & ~CANVAS_KEY_PRESSED);
		SDL_PrivateKeyboard((key & CANVAS_KEY_PRESSED) ? SDL_PRESSED : SDL_RELEASED, &keysym);
	}
}

#endif /* SDL_VIDEO_DRIVER_CANVAS */
