/*
    The canvas video driver: SDL 1.2 on a web page's <canvas>, built with
    emscripten. Part of the web build of Tovo; under the licence of the
    SDL 1.2 source it is compiled into (GNU LGPL 2.1 or later).

    The screen is a plain software surface, as the dummy driver's: SDL's own
    blitters, colour keys, RLE and conversions draw into it. Only an update
    (SDL_Flip or SDL_UpdateRect) shows it: the rectangles are turned into
    8-bit RGBA by SDL_GetRGB's rule and put onto the canvas, which keeps
    them until the next update. Between two updates the page shows the last
    frame, whatever is being drawn.

    The canvas is Module.canvas; the display's depth is Module.canvasDepth,
    16 (R5 G6 B5, the default) or 32 (X8 R8 G8 B8). The window's caption is
    the page's title.
*/
#include "SDL_config.h"

#if SDL_VIDEO_DRIVER_CANVAS

#include <emscripten.h>

#include "SDL_video.h"
#include "../SDL_sysvideo.h"
#include "../SDL_pixels_c.h"
#include "../../events/SDL_events_c.h"

#include "SDL_canvasvideo.h"

#define CANVASVID_DRIVER_NAME "canvas"

static int CANVAS_VideoInit(_THIS, SDL_PixelFormat *vformat);
static SDL_Rect **CANVAS_ListModes(_THIS, SDL_PixelFormat *format, Uint32 flags);
static SDL_Surface *CANVAS_SetVideoMode(_THIS, SDL_Surface *current, int width, int height, int bpp, Uint32 flags);
static int CANVAS_SetColors(_THIS, int firstcolor, int ncolors, SDL_Color *colors);
static void CANVAS_VideoQuit(_THIS);
static int CANVAS_AllocHWSurface(_THIS, SDL_Surface *surface);
static int CANVAS_LockHWSurface(_THIS, SDL_Surface *surface);
static void CANVAS_UnlockHWSurface(_THIS, SDL_Surface *surface);
static void CANVAS_FreeHWSurface(_THIS, SDL_Surface *surface);
static void CANVAS_UpdateRects(_THIS, int numrects, SDL_Rect *rects);
static void CANVAS_SetCaption(_THIS, const char *title, const char *icon);

/* Available on a page with a canvas; not under node, where the dummy
   driver serves. */
static int CANVAS_Available(void)
{
	return EM_ASM_INT({
		return (typeof document !== 'undefined' && Module['canvas']) ? 1 : 0;
	});
}

static void CANVAS_DeleteDevice(SDL_VideoDevice *device)
{
	SDL_free(device->hidden);
	SDL_free(device);
}

static SDL_VideoDevice *CANVAS_CreateDevice(int devindex)
{
	SDL_VideoDevice *device;

	device = (SDL_VideoDevice *)SDL_malloc(sizeof(SDL_VideoDevice));
	if ( device ) {
		SDL_memset(device, 0, (sizeof *device));
		device->hidden = (struct SDL_PrivateVideoData *)
				SDL_malloc((sizeof *device->hidden));
	}
	if ( (device == NULL) || (device->hidden == NULL) ) {
		SDL_OutOfMemory();
		if ( device ) {
			SDL_free(device);
		}
		return(0);
	}
	SDL_memset(device->hidden, 0, (sizeof *device->hidden));

	device->VideoInit = CANVAS_VideoInit;
	device->ListModes = CANVAS_ListModes;
	device->SetVideoMode = CANVAS_SetVideoMode;
	device->CreateYUVOverlay = NULL;
	device->SetColors = CANVAS_SetColors;
	device->UpdateRects = CANVAS_UpdateRects;
	device->VideoQuit = CANVAS_VideoQuit;
	device->AllocHWSurface = CANVAS_AllocHWSurface;
	device->CheckHWBlit = NULL;
	device->FillHWRect = NULL;
	device->SetHWColorKey = NULL;
	device->SetHWAlpha = NULL;
	device->LockHWSurface = CANVAS_LockHWSurface;
	device->UnlockHWSurface = CANVAS_UnlockHWSurface;
	device->FlipHWSurface = NULL;
	device->FreeHWSurface = CANVAS_FreeHWSurface;
	device->SetCaption = CANVAS_SetCaption;
	device->SetIcon = NULL;
	device->IconifyWindow = NULL;
	device->GrabInput = NULL;
	device->GetWMInfo = NULL;
	device->InitOSKeymap = CANVAS_InitOSKeymap;
	device->PumpEvents = CANVAS_PumpEvents;

	device->free = CANVAS_DeleteDevice;

	return device;
}

VideoBootStrap CANVAS_bootstrap = {
	CANVASVID_DRIVER_NAME, "SDL video on a web page's canvas",
	CANVAS_Available, CANVAS_CreateDevice
};

/* The display's depth: 16 unless the page asks for 32. */
static int CANVAS_Depth(void)
{
	return EM_ASM_INT({
		return Module['canvasDepth'] === 32 ? 32 : 16;
	});
}

int CANVAS_VideoInit(_THIS, SDL_PixelFormat *vformat)
{
	if ( CANVAS_Depth() == 32 ) {
		vformat->BitsPerPixel = 32;
		vformat->BytesPerPixel = 4;
		vformat->Rmask = 0x00FF0000;
		vformat->Gmask = 0x0000FF00;
		vformat->Bmask = 0x000000FF;
	} else {
		vformat->BitsPerPixel = 16;
		vformat->BytesPerPixel = 2;
		vformat->Rmask = 0xF800;
		vformat->Gmask = 0x07E0;
		vformat->Bmask = 0x001F;
	}
	this->info.wm_available = 1;
	return(0);
}

/* Any size: the canvas takes the size of the mode. */
SDL_Rect **CANVAS_ListModes(_THIS, SDL_PixelFormat *format, Uint32 flags)
{
	return (SDL_Rect **) -1;
}

static void CANVAS_FreeBuffers(_THIS)
{
	SDL_free(this->hidden->buffer);
	this->hidden->buffer = NULL;
	SDL_free(this->hidden->rgba);
	this->hidden->rgba = NULL;
}

SDL_Surface *CANVAS_SetVideoMode(_THIS, SDL_Surface *current,
				int width, int height, int bpp, Uint32 flags)
{
	Uint32 Rmask = 0, Gmask = 0, Bmask = 0;
	int bytes;

	/* The display's two depths, and 8 bits with a palette */
	if ( bpp > 16 ) {
		bpp = 32;
		Rmask = 0x00FF0000; Gmask = 0x0000FF00; Bmask = 0x000000FF;
	} else if ( bpp > 8 ) {
		bpp = 16;
		Rmask = 0xF800; Gmask = 0x07E0; Bmask = 0x001F;
	} else {
		bpp = 8;
	}
	bytes = bpp / 8;

	CANVAS_FreeBuffers(this);
	this->hidden->buffer = SDL_malloc(width * height * bytes);
	this->hidden->rgba = SDL_malloc(width * height * 4);
	if ( ! this->hidden->buffer || ! this->hidden->rgba ) {
		CANVAS_FreeBuffers(this);
		SDL_SetError("Couldn't allocate buffer for requested mode");
		return(NULL);
	}
	SDL_memset(this->hidden->buffer, 0, width * height * bytes);
	SDL_memset(this->hidden->rgba, 0, width * height * 4);

	if ( ! SDL_ReallocFormat(current, bpp, Rmask, Gmask, Bmask, 0) ) {
		CANVAS_FreeBuffers(this);
		SDL_SetError("Couldn't allocate new pixel format for requested mode");
		return(NULL);
	}

	current->flags = flags & SDL_FULLSCREEN;
	if ( bpp == 8 ) {
		current->flags |= SDL_HWPALETTE;
	}
	this->hidden->w = current->w = width;
	this->hidden->h = current->h = height;
	current->pitch = current->w * bytes;
	current->pixels = this->hidden->buffer;

	EM_ASM({
		var canvas = Module['canvas'];
		canvas.width = $0;
		canvas.height = $1;
		Module['canvasImage'] = canvas.getContext('2d').createImageData($0, $1);
	}, width, height);
	return(current);
}

/* No hardware surfaces but the screen */
static int CANVAS_AllocHWSurface(_THIS, SDL_Surface *surface)
{
	return(-1);
}

static void CANVAS_FreeHWSurface(_THIS, SDL_Surface *surface)
{
	return;
}

static int CANVAS_LockHWSurface(_THIS, SDL_Surface *surface)
{
	return(0);
}

static void CANVAS_UnlockHWSurface(_THIS, SDL_Surface *surface)
{
	return;
}

/* One rectangle of the screen, as RGBA rows of the screen's width. */
static void CANVAS_ConvertRect(_THIS, const SDL_Rect *rect)
{
	SDL_Surface *screen = this->screen;
	const SDL_PixelFormat *format = screen->format;
	int x, y;

	for ( y = rect->y; y < rect->y + rect->h; ++y ) {
		const Uint8 *row = (const Uint8 *)screen->pixels + y * screen->pitch;
		Uint8 *out = this->hidden->rgba + (y * this->hidden->w + rect->x) * 4;
		for ( x = rect->x; x < rect->x + rect->w; ++x ) {
			Uint32 pixel;
			switch ( format->BytesPerPixel ) {
			case 1:
				pixel = row[x];
				break;
			case 2:
				pixel = ((const Uint16 *)row)[x];
				break;
			default:
				pixel = ((const Uint32 *)row)[x];
				break;
			}
			SDL_GetRGB(pixel, format, &out[0], &out[1], &out[2]);
			out[3] = SDL_ALPHA_OPAQUE;
			out += 4;
		}
	}
}

static void CANVAS_UpdateRects(_THIS, int numrects, SDL_Rect *rects)
{
	int i;

	if ( this->screen == NULL || this->hidden->rgba == NULL ) {
		return;
	}
	for ( i = 0; i < numrects; ++i ) {
		const SDL_Rect *rect = &rects[i];
		if ( rect->w == 0 || rect->h == 0 ) {
			continue;
		}
		CANVAS_ConvertRect(this, rect);
		EM_ASM({
			var image = Module['canvasImage'];
			var width = image.width;
			var start = ($0 + ($2 * width + $1) * 4);
			var end = $0 + (($2 + $4 - 1) * width + $1 + $3) * 4;
			image.data.set(HEAPU8.subarray(start, end), ($2 * width + $1) * 4);
			Module['canvas'].getContext('2d').putImageData(image, 0, 0, $1, $2, $3, $4);
			if (Module['onCanvasUpdate']) {
				Module['onCanvasUpdate']();
			}
		}, this->hidden->rgba, rect->x, rect->y, rect->w, rect->h);
	}
}

/* The palette of an 8-bit screen is SDL's own; the updates read it. */
int CANVAS_SetColors(_THIS, int firstcolor, int ncolors, SDL_Color *colors)
{
	return(1);
}

static void CANVAS_SetCaption(_THIS, const char *title, const char *icon)
{
	if ( title != NULL ) {
		EM_ASM({
			document.title = UTF8ToString($0);
		}, title);
	}
}

/* The canvas keeps the last frame shown. */
void CANVAS_VideoQuit(_THIS)
{
	if ( this->screen->pixels != NULL ) {
		this->screen->pixels = NULL;
	}
	CANVAS_FreeBuffers(this);
	CANVAS_CloseKeys();
}

#endif /* SDL_VIDEO_DRIVER_CANVAS */
