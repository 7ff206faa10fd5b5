#pragma once

namespace platform {

// ALSA writes its own lines to stderr when SDL probes a machine without a
// sound card; silenced, a window with no device logs only our one line.
// Does nothing where ALSA is not installed.
void quiet_alsa_diagnostics();

}  // namespace platform
