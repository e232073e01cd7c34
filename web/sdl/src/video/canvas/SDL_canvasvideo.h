/*
    The canvas video driver: SDL 1.2 on a web page's <canvas>, built with
    emscripten. Part of the web build of Tovo; under the licence of the
    SDL 1.2 source it is compiled into (GNU LGPL 2.1 or later).
*/
#include "SDL_config.h"

#ifndef _SDL_canvasvideo_h
#define _SDL_canvasvideo_h

#include "../SDL_sysvideo.h"

/* Hidden "this" pointer for the video functions */
#define _THIS	SDL_VideoDevice *this

/* The screen is a software surface in memory (buffer); each update turns
   its rectangles into 8-bit RGBA (rgba, one row of the screen's width per
   row, the pixels of the canvas's ImageData, which lies over it) and puts
   them onto the canvas. At 16 bpp, rgb16 holds the RGBA of each of the
   65536 pixel values. */
struct SDL_PrivateVideoData {
	int w, h;
	void *buffer;
	Uint32 *rgba;
	Uint32 *rgb16;
	void *updated;		/* the screen as last updated, in its format */
	Uint32 palette[256];	/* an 8-bit screen's palette as last updated, RGBA */
	SDL_Rect dirty;		/* updated and not yet shown; w of 0 when none */
};

/* The events of the page (SDL_canvasevents.c) */
void CANVAS_InitOSKeymap(_THIS);
void CANVAS_PumpEvents(_THIS);
void CANVAS_CloseKeys(void);

#endif /* _SDL_canvasvideo_h */
