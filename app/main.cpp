/*
 * Parse yields either an exit code, returned at once, or the options, which are moved into the
 * runner.
 */
#include <variant>

#include "app/AppOptions.h"
#include "app/AppRunner.h"

int main(int argc, char** argv) {
    auto parsed = app::AppOptions::Parse(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    return app::AppRunner(std::get<app::AppOptions>(std::move(parsed))).Run();
}
