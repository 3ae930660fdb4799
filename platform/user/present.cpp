/*
 * Builds one view for each visible top-level window that has a surface, in the order of ZOrder,
 * hands the list to the backend and then resets the dirty state of those surfaces. The views point
 * at surfaces the windows hold.
 */
#include "platform/user/present.h"

#include <vector>

#include "platform/backend/backend.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

void PresentWindows() {
    Backend& backend = CurrentBackend();
    PixelRect screen{0, 0, backend.screenWidth(), backend.screenHeight()};
    std::vector<TopLevelView> views;
    std::vector<Surface*> shown;
    for (HWND window : ZOrder()) {
        Window* w = Find(window);
        // Windows skipped here keep their dirty marks, as only surfaces in `shown` are reset.
        if (!w || !(w->style & WS_VISIBLE) || !w->surface) continue;
        TopLevelView view;
        view.window = window.value;
        view.owner = w->owner.value;
        view.surface = w->surface.get();
        view.screen = w->rect;
        // Clipping first lets a window larger than the screen count as covering it.
        PixelRect covered = w->rect.intersect(screen);
        view.topmostFullScreen =
            IsTopmost(window) && covered.width() == screen.width() && covered.height() == screen.height();
        view.titleUtf8 = w->titleUtf8;
        views.push_back(std::move(view));
        shown.push_back(w->surface.get());
    }
    backend.present(views);
    // What was shown is no longer news, whether the backend took it or only looked.
    for (Surface* s : shown) s->takeDirty();
}

}  // namespace plat::user
