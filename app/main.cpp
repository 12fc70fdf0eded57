// kelvarin: the game binary. See README for its flags.
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::RunnerOptions options;
    options.startedAt = std::chrono::steady_clock::now();
    if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
    return app::Run(options, argv[0]);
}
