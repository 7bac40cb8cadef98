# The demo's configure and build stages (sourced by scripts/demo, not run): functions, so that a
# test can run them on an empty build folder without running the whole demo. They read root (the
# checkout), build (its build folder) and jobs, and print through scripts/stages.sh.

# Configures the build folder when it is not configured yet; the build's log is started afresh.
demo_configure() {
    buildlog="$build/demo-build.log"
    mkdir -p "$build"
    : > "$buildlog"
    stage_start
    if [ ! -f "$build/build.ninja" ]; then
        if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$buildlog" 2>&1; then
            tail -n 30 "$buildlog" >&2
            echo "demo: configuring the build failed (see $(shown "$buildlog"))" >&2
            return 1
        fi
        stage_done configure "log $(shown "$buildlog")"
        stage_start
    fi
}

# Builds what the demo runs: the suite tree and the developer's programs.
demo_build() {
    if ! cmake --build "$build" --parallel "$jobs" --target sondrel_demo >> "$buildlog" 2>&1; then
        tail -n 30 "$buildlog" >&2
        echo "demo: the build failed (see $(shown "$buildlog"))" >&2
        return 1
    fi
    stage_done build "$jobs jobs, log $(shown "$buildlog")"
}
