// The picture as the view would display it, without a window.
//
// The picture is loaded by the loader the Open command would choose and drawn at a zoom onto
// a client surface exactly the size of the displayed picture: the command line's "client
// area" is the displayed picture itself, so nothing is clipped and every displayed pixel can
// be read back. Reading and tracing work on this surface as they do on the view's.
#pragma once

#include <string>

#include "digitize/TraceExtractor.h"
#include "platform/CBitmap.h"
#include "platform/ClientSurface.h"
#include "platform/Color.h"

namespace ordinaut::cli {

class DisplayedPicture {
  public:
    // Loads the file with the loader its extension selects (bmp, jpg, jpeg, png, tif). WMF
    // files are refused: the Open command gives them a blank picture the size of its window,
    // and without a window there is nothing to show. On failure returns false with `reason`
    // (the Open command's failure text, with the cause when it is known) and keeps the
    // picture it had.
    bool Load(const std::string& path, std::string& reason);

    int ImageWidth() const { return m_picture.Width(); }
    int ImageHeight() const { return m_picture.Height(); }
    const CBitmap& Picture() const { return m_picture; }

    // Sizes the surface to the displayed picture at `zoom` percent (size x zoom / 100,
    // truncated, as the view computes it) and draws the picture on it. Refused, with
    // `reason`, when that size is empty or beyond the picture limit.
    bool Show(int zoom, std::string& reason);
    // Draws the picture again without background, as the view does before reading colours:
    // marks left by a trace are gone afterwards.
    void Redraw();
    // Leaves the surface as Redraw would after ExtractTrace marked `trace`. Where the picture
    // is shown 1:1, only the marked runs are put back: every mark is the black run through
    // its point, and putting back the black pixels next to a point restores exactly those
    // runs (a pixel that is black in the picture as well stays what it was). At any other
    // size the picture is drawn again.
    void EraseMarks(const CPointList& trace);

    int ViewWidth() const { return m_surface.Width(); }
    int ViewHeight() const { return m_surface.Height(); }
    ClientSurface& Surface() { return m_surface; }
    const ClientSurface& Surface() const { return m_surface; }
    // The displayed colour at (x, y); CLR_INVALID outside the displayed picture.
    COLORREF GetPixel(int x, int y) const { return m_surface.GetPixel(x, y); }

  private:
    // The displayed picture is the picture at 1:1 (zoom 100, or a size no zoom changes).
    bool IsUnscaled() const {
        return m_surface.Width() == m_picture.Width() && m_surface.Height() == m_picture.Height();
    }

    CBitmap m_picture;
    ClientSurface m_surface;
};

}  // namespace ordinaut::cli
