/// @file KzExport.h
/// @brief KZ_API: what the shared libraries of KzSprite and KzFont export.
///
/// Both libraries are compiled with hidden visibility: a symbol leaves a
/// shared library only when its declaration says so with KZ_API. The two
/// classes carry it and nothing else does, so the libraries' ABI is what
/// their headers declare. Installed beside KzSprite.h and KzFont.h, which
/// include it.
#ifndef KZ_EXPORT_H
#define KZ_EXPORT_H

#if defined(__GNUC__)
/// Marks a class whose members the shared library exports.
#define KZ_API __attribute__((visibility("default")))
#else
#define KZ_API
#endif

#endif
