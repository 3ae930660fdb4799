// Scene 0, the picture show: the pictures of the picture directory one after
// another (".bmp" files as they are, PNG and JPEG photos made to fit the
// screen), or the built-in bird when it gives none, each placed at random on
// a black screen, revealed piece by piece by one of eight wipes and then
// held. Draws straight onto the screen.
#pragma once

#include "platform/win16.h"

// The built-in picture, 400 x 200.
inline constexpr char builtInPicture[] = "とり";
// The files shown, in one sorted order; the settings dialog takes a directory
// that holds any of them.
inline constexpr char picturePatterns[] = "*.bmp;*.png;*.jpg;*.jpeg";
// Room for the longest directory the settings hold (256 bytes with its
// separator) and the longest file name the search gives (255), so that no
// directory the dialog takes is cut.
inline constexpr int picturePathSize = 257 + 256;
inline constexpr short transitionCount = 8;
inline constexpr short holdTicks = 99;
inline constexpr short firstTransitionPhase = 100;

struct PictureShowState {
    short revealPhase;   // 0 start a picture; 1 to 99 hold ticks left; 100 + k transition k runs
    short pictureIndex;  // 1-based, in search order, of the file chosen last; 0 none
    short pictureWidth;  // as the bitmap reports it, cut to the screen
    short pictureHeight;
    short placeX;  // the picture's top-left on the screen
    short placeY;
    short revealX;  // the rectangle drawn on this tick, relative to the picture
    short revealY;
    short revealWidth;
    short revealHeight;
    short markX;  // the ring's corner (spirals) or the growth per tick
    short markY;
    short pictureAwaited;               // 1 while the chosen file is being got ready, off the tick
    short filesAtTurn;                  // the directory's files when the turn's file was chosen
    char picturePath[picturePathSize];  // the search pattern, then the chosen file
};

extern PictureShowState pictureShowState;

// The pictures are read, decoded and scaled off the tick: a start whose file
// is not ready yet leaves the screen as it is and tries again on the next
// tick, and the file after it is got ready while the picture is shown.
void PictureShowTick(HWND window, HDC screenDc, HDC bufferDc, short left, short top, short right, short bottom,
                     LPCSTR pictureDir, HINSTANCE instance);

// The end of the show (the saver window goes): the picture being got ready
// is dropped at once.
void PictureShowEnd();

// The number of normal files that match the pattern.
short CountPictureFiles(LPCSTR pattern);

// The directory followed by the name of the n-th match (the last when there
// are fewer) into `output`, picturePathSize bytes, which may be the pattern's
// own buffer; the empty text when nothing matches or the path does not fit.
LPSTR PicturePathAt(LPSTR output, LPCSTR directory, LPCSTR pattern, short n);
