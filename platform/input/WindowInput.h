#pragma once

namespace bh {

class SdlInputSource;
class SdlWindow;

/// Feeds a window's mouse, touch and key events to an input source, keeping the source's letterbox
/// and window size in step with the window.
void feed_window_input(SdlWindow& window, SdlInputSource& source);

}  // namespace bh
