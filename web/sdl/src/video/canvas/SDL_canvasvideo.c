/*
    The canvas video driver: SDL 1.2 on a web page's <canvas>, built with
    emscripten. Part of the web build of Tovo; under the licence of the
    SDL 1.2 source it is compiled into (GNU LGPL 2.1 or later).

    The screen is a plain software surface, as the dummy driver's: SDL's own
    blitters, colour keys, RLE and conversions draw into it. Only an update
    (SDL_Flip or SDL_UpdateRect) shows it: the rectangles updated are copied
    as they stand, and at the browser's next frame (requestAnimationFrame)
    the union of those copied since its last is turned into 8-bit RGBA by
    SDL_GetRGB's rule and put onto the canvas in one putImageData. Between
    two updates the page shows the last frame, whatever is being drawn; the
    last update is on the canvas before SDL's video quits.

    The game's frame pays for a memcpy of what it updates and nothing more:
    it updates some 190 times a second, a screen shows 60, and the browser's
    frame, which runs while the program waits, converts only what it shows.
    The conversion is a loop over each row with nothing called per pixel: at
    16 bpp a table of the RGBA of every pixel value, made by SDL_GetRGB when
    the mode is set; at 32 bpp the channels' shifts; at 8 bpp a table of the
    palette, taken at each update. The RGBA pixels lie in the program's
    memory, where the canvas's ImageData reads them without a copy.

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
	SDL_free(this->hidden->rgb16);
	this->hidden->rgb16 = NULL;
	SDL_free(this->hidden->updated);
	this->hidden->updated = NULL;
}

/* One pixel of the canvas's ImageData: R, G, B and A in memory order, as a
   32-bit value of WebAssembly, which is little-endian. */
static Uint32 CANVAS_RGBA(Uint8 r, Uint8 g, Uint8 b)
{
	return (Uint32)r | ((Uint32)g << 8) | ((Uint32)b << 16) |
		((Uint32)SDL_ALPHA_OPAQUE << 24);
}

/* The RGBA of each 16-bit pixel value of format, by SDL_GetRGB. */
static void CANVAS_FillRGB16(Uint32 *table, SDL_PixelFormat *format)
{
	Uint32 pixel;

	for ( pixel = 0; pixel < 0x10000; ++pixel ) {
		Uint8 r, g, b;
		SDL_GetRGB(pixel, format, &r, &g, &b);
		table[pixel] = CANVAS_RGBA(r, g, b);
	}
}

/* Ends the loop of animation frames. */
static void CANVAS_StopShow(void)
{
	EM_ASM({
		var show = Module['canvasShow'];
		if (show) {
			if (show.frame) {
				cancelAnimationFrame(show.frame);
			}
			show.frame = 0;
			show.image = null;
		}
	});
}

/* What shows the screen on the canvas (Module.canvasShow): the canvas's
   ImageData over the RGBA pixels and its 2D context, the animation frame
   asked for (0 when none) and tick(), each animation frame's: it shows what
   waits (CANVAS_Show) and asks for the next. The loop runs from the mode's
   start to SDL's video quitting, and stops should the program abort; an
   update only marks the screen, so that the game's frame neither converts
   pixels nor asks the browser for a frame. */
static void CANVAS_StartShow(_THIS)
{
	CANVAS_StopShow();
	EM_ASM({
		var show = Module['canvasShow'];
		if (!show) {
			show = Module['canvasShow'] = ({ image: null, context: null, frame: 0 });
			show.tick = function() {
				show.frame = 0;
				if (ABORT) {
					return;
				}
				_CANVAS_Show();
				show.frame = requestAnimationFrame(show.tick);
			};
		}
		show.frame = requestAnimationFrame(show.tick);
	});
}

/* The canvas's ImageData over the RGBA pixels in the program's memory,
   made again should the memory have grown (which empties the old one). */
static void CANVAS_ShowImage(_THIS)
{
	EM_ASM({
		var show = Module['canvasShow'];
		var image = show.image;
		if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== $0) {
			var data = new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4);
			show.image = new ImageData(data, $1, $2);
			show.context = Module['canvas'].getContext('2d', { alpha: false });
		}
	}, this->hidden->rgba, this->hidden->w, this->hidden->h);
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
	this->hidden->rgba = (Uint32 *)SDL_malloc(width * height * 4);
	this->hidden->updated = SDL_malloc(width * height * bytes);
	if ( bpp == 16 ) {
		this->hidden->rgb16 = (Uint32 *)SDL_malloc(0x10000 * sizeof(Uint32));
	}
	if ( ! this->hidden->buffer || ! this->hidden->rgba || ! this->hidden->updated ||
	     (bpp == 16 && ! this->hidden->rgb16) ) {
		CANVAS_FreeBuffers(this);
		SDL_SetError("Couldn't allocate buffer for requested mode");
		return(NULL);
	}
	SDL_memset(this->hidden->buffer, 0, width * height * bytes);
	SDL_memset(this->hidden->updated, 0, width * height * bytes);
	SDL_memset(this->hidden->rgba, 0, width * height * 4);
	SDL_memset(&this->hidden->dirty, 0, sizeof this->hidden->dirty);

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
	if ( bpp == 16 ) {
		CANVAS_FillRGB16(this->hidden->rgb16, current->format);
	}

	EM_ASM({
		var canvas = Module['canvas'];
		canvas.width = $0;
		canvas.height = $1;
	}, width, height);
	CANVAS_StartShow(this);
	CANVAS_ShowImage(this);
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

/* The RGBA of an 8-bit screen's palette, index by index; black past its
   colours. */
static void CANVAS_FillPalette(Uint32 *table, const SDL_Palette *palette)
{
	int i;

	for ( i = 0; i < 256; ++i ) {
		table[i] = CANVAS_RGBA(0, 0, 0);
	}
	for ( i = 0; palette != NULL && i < palette->ncolors && i < 256; ++i ) {
		const SDL_Color *color = &palette->colors[i];
		table[i] = CANVAS_RGBA(color->r, color->g, color->b);
	}
}

/* One rectangle of the screen as it was updated, as RGBA rows of the
   screen's width. */
static void CANVAS_ConvertRect(_THIS, const SDL_Rect *rect)
{
	const SDL_PixelFormat *format = this->screen->format;
	const int pitch = this->hidden->w * format->BytesPerPixel;
	const int end = rect->x + rect->w;
	int x, y;

	for ( y = rect->y; y < rect->y + rect->h; ++y ) {
		const Uint8 *row = (const Uint8 *)this->hidden->updated + y * pitch;
		Uint32 *out = this->hidden->rgba + y * this->hidden->w;
		if ( format->BytesPerPixel == 1 ) {
			const Uint32 *palette = this->hidden->palette;
			for ( x = rect->x; x < end; ++x ) {
				out[x] = palette[row[x]];
			}
		} else if ( format->BytesPerPixel == 2 ) {
			const Uint16 *pixels = (const Uint16 *)row;
			const Uint32 *rgb16 = this->hidden->rgb16;
			for ( x = rect->x; x < end; ++x ) {
				out[x] = rgb16[pixels[x]];
			}
		} else {
			/* 8 bits a channel, where SDL_GetRGB's rule is the shift alone */
			const Uint32 *pixels = (const Uint32 *)row;
			const int rs = format->Rshift, gs = format->Gshift, bs = format->Bshift;
			for ( x = rect->x; x < end; ++x ) {
				const Uint32 pixel = pixels[x];
				out[x] = CANVAS_RGBA((Uint8)(pixel >> rs), (Uint8)(pixel >> gs),
					(Uint8)(pixel >> bs));
			}
		}
	}
}

/* Keeps a copy of one updated rectangle of the screen, to be shown at the
   next animation frame whatever the program draws meanwhile: a memcpy of
   its rows (of the whole block when they span the screen). */
static void CANVAS_KeepRect(_THIS, const SDL_Rect *rect)
{
	SDL_Surface *screen = this->screen;
	const int bytes = screen->format->BytesPerPixel;
	const int pitch = this->hidden->w * bytes;
	const Uint8 *from = (const Uint8 *)screen->pixels + rect->y * screen->pitch + rect->x * bytes;
	Uint8 *to = (Uint8 *)this->hidden->updated + rect->y * pitch + rect->x * bytes;
	int y;

	if ( rect->x == 0 && rect->w == this->hidden->w && screen->pitch == pitch ) {
		SDL_memcpy(to, from, rect->h * pitch);
		return;
	}
	for ( y = 0; y < rect->h; ++y ) {
		SDL_memcpy(to + y * pitch, from + y * screen->pitch, rect->w * bytes);
	}
}

/* Adds a rectangle to the part of the screen that waits to be shown. */
static void CANVAS_AddDirty(_THIS, const SDL_Rect *rect)
{
	SDL_Rect *dirty = &this->hidden->dirty;
	const int right = rect->x + rect->w;
	const int bottom = rect->y + rect->h;

	if ( dirty->w == 0 ) {
		*dirty = *rect;
		return;
	}
	if ( rect->x < dirty->x ) {
		dirty->w = (Uint16)(dirty->w + (dirty->x - rect->x));
		dirty->x = rect->x;
	}
	if ( rect->y < dirty->y ) {
		dirty->h = (Uint16)(dirty->h + (dirty->y - rect->y));
		dirty->y = rect->y;
	}
	if ( right > dirty->x + dirty->w ) {
		dirty->w = (Uint16)(right - dirty->x);
	}
	if ( bottom > dirty->y + dirty->h ) {
		dirty->h = (Uint16)(bottom - dirty->y);
	}
}

/* Puts the part of the screen updated since the last animation frame onto
   the canvas: converted to RGBA as it stands, in one putImageData. The
   animation frame's tick calls it while the program waits, and SDL's video
   as it quits. */
EMSCRIPTEN_KEEPALIVE void CANVAS_Show(void)
{
	SDL_VideoDevice *this = current_video;
	SDL_Rect dirty;

	if ( this == NULL || this->screen == NULL || this->hidden->rgba == NULL ||
	     this->hidden->dirty.w == 0 ) {
		return;
	}
	dirty = this->hidden->dirty;
	SDL_memset(&this->hidden->dirty, 0, sizeof this->hidden->dirty);
	CANVAS_ShowImage(this);
	CANVAS_ConvertRect(this, &dirty);
	EM_ASM({
		var show = Module['canvasShow'];
		show.context.putImageData(show.image, 0, 0, $0, $1, $2, $3);
	}, dirty.x, dirty.y, dirty.w, dirty.h);
}

static void CANVAS_UpdateRects(_THIS, int numrects, SDL_Rect *rects)
{
	int i;
	int updated = 0;

	if ( this->screen == NULL || this->hidden->rgba == NULL ) {
		return;
	}
	for ( i = 0; i < numrects; ++i ) {
		if ( rects[i].w != 0 && rects[i].h != 0 ) {
			CANVAS_KeepRect(this, &rects[i]);
			CANVAS_AddDirty(this, &rects[i]);
			updated = 1;
		}
	}
	if ( ! updated ) {
		return;
	}
	if ( this->screen->format->BytesPerPixel == 1 ) {
		CANVAS_FillPalette(this->hidden->palette, this->screen->format->palette);
	}
	EM_ASM({
		if (Module['onCanvasUpdate']) {
			Module['onCanvasUpdate']();
		}
	});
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

/* The canvas keeps the last frame shown: what waits for the next
   animation frame is put first, before its pixels go. */
void CANVAS_VideoQuit(_THIS)
{
	CANVAS_Show();
	CANVAS_StopShow();
	if ( this->screen->pixels != NULL ) {
		this->screen->pixels = NULL;
	}
	CANVAS_FreeBuffers(this);
	CANVAS_CloseKeys();
}

#endif /* SDL_VIDEO_DRIVER_CANVAS */
