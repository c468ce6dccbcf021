// Lays an input script by playing a plan inside the program's own loop:
//   whole_loop_recorder PLAN SCRIPT [program flags...]
// The flags are the program's (`--headless --seed 7 --data-dir DIR ...`), as the launch that will
// read SCRIPT gets them. Prints the frames the launch needs; exits 1 naming the plan's line when a
// step fails.
#include <fstream>
#include <iostream>
#include <variant>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "tests/playthrough/PlanDriver.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: whole_loop_recorder PLAN SCRIPT [program flags...]\n";
        return 2;
    }
    std::vector<char*> programArgs{argv[0]};
    programArgs.insert(programArgs.end(), argv + 3, argv + argc);
    auto parsed = app::AppOptions::Parse(static_cast<int>(programArgs.size()), programArgs.data());
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    try {
        testing_support::PlanDriver driver(argv[1]);
        const int code = app::AppRunner(std::get<app::AppOptions>(std::move(parsed)), &driver).Run();
        if (driver.failure()) {
            std::cerr << *driver.failure() << '\n';
            return 1;
        }
        if (code != 0) return code;
        std::ofstream out(argv[2]);
        for (const std::string& line : driver.lines()) out << line << '\n';
        if (!out) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
        std::cout << "whole_loop_recorder: " << argv[2] << " takes " << driver.frames() << " frames\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
