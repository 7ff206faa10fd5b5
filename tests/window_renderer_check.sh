#!/usr/bin/env bash
# window_renderer_check.sh PROGRAM: in an X server whose OpenGL is Mesa's
# software driver (Xvfb), the window takes SDL's software renderer with
# --renderer auto, and the game never loads OpenGL itself: a copy of it
# names the driver. Skips (77) without Xvfb or Mesa's driver.
set -euo pipefail
program=${1:?usage: window_renderer_check.sh PROGRAM}
command -v xvfb-run >/dev/null || { echo "skipped: no xvfb-run"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the game until its first frame, then reads which libraries it holds.
cat >"$work/run.sh" <<'SCRIPT'
set -u
"$1" --frame-stats --data-dir "$2/data" >"$2/out" 2>"$2/err" &
pid=$!
for _ in $(seq 1000); do grep -q first_frame_at "$2/out" && break; sleep 0.01; done
cat "/proc/$pid/maps" >"$2/maps" 2>/dev/null
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
SCRIPT
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 720x1280x24" \
  bash "$work/run.sh" "$program" "$work"
grep -q first_frame_at "$work/out" || { echo "no first frame"; cat "$work/err"; exit 1; }
line=$(grep '^Window:' "$work/err" || true)
echo "$line"
case "$line" in
  *"itself drawn on the CPU: drawing in software"*) ;;
  *"drawing with"*) echo "skipped: OpenGL here is not drawn on the CPU"; exit 77 ;;
  *) echo "unexpected renderer choice"; exit 1 ;;
esac
if grep -Eq 'libGLX_mesa|swrast_dri|libgallium|libLLVM' "$work/maps"; then
  echo "the game loaded OpenGL itself:"
  grep -Eo '[^ /]*(GLX_mesa|swrast_dri|gallium|LLVM)[^ ]*' "$work/maps" | sort -u
  exit 1
fi
echo "ok"
