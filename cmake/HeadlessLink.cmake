# The media libraries as a program links them. Every program links Debian's shared libraries, except a
# program whose SHOOTPOP_HEADLESS_LINK property is on (shootpop_headless_program below): that one only
# ever runs headless, and is linked to map as few shared libraries as it can.
#
# Why: the autoplayer forks a copy of the running game for every candidate shot, and a fork copies every
# mapping of the process. Linked against the shared SDL libraries a play's process maps 87 libraries in
# some 480 mappings (SDL2 links X11, Wayland, DRM, PulseAudio and ALSA; SDL2_mixer links fluidsynth and
# a dozen codecs), a couple of hundred of them written, and its fork takes 3 to 4 ms. The headless link:
# - SDL2, SDL2_image, SDL2_ttf, pugixml and SQLite from their static archives, and of the libraries they
#   are built on those whose static archive Debian ships (the picture codecs), when it is there;
# - SDL's window-system and sound-server drivers left out: their bootstrap entries are the dummy
#   drivers' (--defsym), so the linker never pulls their objects nor the libraries those call. Such a
#   program has SDL's dummy and offscreen drivers only, and asks for the dummy video driver itself
#   (tools/HeadlessLink.cpp, before main);
# - no SDL_mixer at all: headless, the runner opens no sound device, and tools/HeadlessLink.cpp says
#   so in place of the engine's SDL_mixer backend.
# What is left shared is Box2D, the C and C++ runtimes, libsamplerate and the font shaper (HarfBuzz and
# FreeType, which Debian ships shared only): 17 libraries, about 110 mappings. Should a name below be missing from
# another SDL build, the link still works, with the libraries SDL names (--as-needed keeps those it
# uses).

set(_headless "$<BOOL:$<TARGET_PROPERTY:SHOOTPOP_HEADLESS_LINK>>")

# SDL's message box talks to X11 itself, through SDL's table of every X11 call it makes: the X11
# libraries are linked in whole (static, small), though the program never opens a display.
pkg_check_modules(HEADLESS_MEDIA QUIET sdl2 SDL2_image SDL2_ttf pugixml sqlite3
                  x11 xext xcursor xi xfixes xrandr xscrnsaver xrender)

# Libraries taken from their static archives when the archive is there.
set(_static_names SDL2 SDL2_image SDL2_ttf pugixml sqlite3 jpeg tiff webp jbig Lerc deflate zstd lzma
                  X11 Xext Xcursor Xi Xfixes Xrandr Xss Xrender xcb Xau Xdmcp)
# The drivers' entries are defined before the archives are searched, so that no driver object is pulled.
set(_headless_drivers)
foreach(driver X11 Wayland KMSDRM)
  list(APPEND _headless_drivers "-Wl,--defsym=${driver}_bootstrap=DUMMY_bootstrap")
endforeach()
foreach(driver ALSA PULSEAUDIO PIPEWIRE SNDIO DSP)
  list(APPEND _headless_drivers "-Wl,--defsym=${driver}_bootstrap=DUMMYAUDIO_bootstrap")
endforeach()
set(_headless_items ${_headless_drivers} -Wl,--as-needed -Wl,--start-group)
foreach(name IN LISTS HEADLESS_MEDIA_STATIC_LIBRARIES)
  set(item "-l${name}")
  if(name IN_LIST _static_names)
    find_library(SHOOTPOP_STATIC_${name} NAMES lib${name}.a HINTS ${HEADLESS_MEDIA_STATIC_LIBRARY_DIRS})
    if(SHOOTPOP_STATIC_${name})
      set(item "${SHOOTPOP_STATIC_${name}}")
    endif()
  endif()
  if(NOT item IN_LIST _headless_items)
    list(APPEND _headless_items "${item}")
  endif()
endforeach()
list(APPEND _headless_items -Wl,--end-group)
list(APPEND _headless_items ${HEADLESS_MEDIA_STATIC_LDFLAGS_OTHER})

# The headless link's items, one target so that they come after every library of ours that needs them.
add_library(shootpop_headless_media INTERFACE)
target_link_libraries(shootpop_headless_media INTERFACE ${_headless_items})
# The engine's media: SDL2 and its picture, sound and font libraries, and pugixml.
add_library(shootpop_media INTERFACE)
set(_shared_media PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF PkgConfig::PUGIXML)
target_link_libraries(shootpop_media INTERFACE "$<IF:${_headless},shootpop_headless_media,${_shared_media}>")
# SDL2 alone, for the runner.
add_library(shootpop_sdl2 INTERFACE)
target_link_libraries(shootpop_sdl2 INTERFACE "$<IF:${_headless},shootpop_headless_media,PkgConfig::SDL2>")
# SQLite, for the store.
add_library(shootpop_sqlite INTERFACE)
target_link_libraries(shootpop_sqlite INTERFACE "$<IF:${_headless},shootpop_headless_media,SQLite::SQLite3>")

# Links `target` headless-only (above) when the static SDL archives are there; else as every program.
function(shootpop_headless_program target)
  if(NOT SHOOTPOP_STATIC_SDL2 OR NOT HEADLESS_MEDIA_FOUND)
    message(STATUS "${target}: no static SDL2 archive (or no pkg-config file for its link), linked shared")
    return()
  endif()
  set_property(TARGET ${target} PROPERTY SHOOTPOP_HEADLESS_LINK ON)
  target_sources(${target} PRIVATE ${SHOOTPOP_ROOT}/tools/HeadlessLink.cpp)
endfunction()
