// kelvarin-course: the course table tool. Dumps and validates tables, compiles the
// course sources into the table the game ships and back, and encodes and decodes
// course snapshot texts. Run with --help for the commands.
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/course/CourseTool.h"

int main(int argc, char** argv) {
    CLI::App app{"kelvarin-course: course table and course snapshot tool"};
    app.require_subcommand(1);
    std::string a, b, text;
    std::optional<std::string> prefabs;
    int slot = 0;
    int code = 0;

    auto* dump = app.add_subcommand("dump", "Print the whole table as JSON");
    dump->add_option("TABLE", a, "Table file (or sources folder)")->required();
    dump->callback([&] { code = CourseTool::Dump(a, std::cout, std::cerr); });

    auto* validate = app.add_subcommand("validate", "Check a table or a sources folder; exit 1 on errors");
    validate->add_option("INPUT", a, "Table file or sources folder")->required();
    validate->add_option("--prefabs", prefabs, "Template folder (content/prefabs) whose files must exist");
    validate->callback([&] {
        code = CourseTool::Validate(a, prefabs ? std::optional<CourseTool::Path>(*prefabs) : std::nullopt, std::cout,
                                    std::cerr);
    });

    auto* compile = app.add_subcommand("compile", "Build the table from the course sources");
    compile->add_option("DIR", a, "Sources folder")->required();
    compile->add_option("OUT", b, "Table file to write")->required();
    compile->add_option("--prefabs", prefabs, "Template folder (content/prefabs) whose files must exist");
    compile->callback([&] {
        code = CourseTool::Compile(a, b, prefabs ? std::optional<CourseTool::Path>(*prefabs) : std::nullopt,
                                   std::cerr);
    });

    auto* decompile = app.add_subcommand("decompile", "Write the course sources of a table");
    decompile->add_option("TABLE", a, "Table file")->required();
    decompile->add_option("DIR", b, "Sources folder to write")->required();
    decompile->callback([&] { code = CourseTool::Decompile(a, b, std::cerr); });

    auto* snapshot = app.add_subcommand("snapshot", "Course snapshot texts");
    snapshot->require_subcommand(1);
    auto* encode = snapshot->add_subcommand("encode", "Snapshot text of a course");
    encode->add_option("INPUT", a, "Sources folder, course source file or JSON of snapshot records")->required();
    encode->add_option("--slot", slot, "Slot to encode when INPUT is a sources folder");
    encode->callback([&] { code = CourseTool::SnapshotEncode(a, slot, std::cout, std::cerr); });
    auto* decode = snapshot->add_subcommand("decode", "Print the records of a snapshot text as JSON");
    decode->add_option("TEXT", text, "Snapshot text")->required();
    decode->callback([&] { code = CourseTool::SnapshotDecode(text, std::cout, std::cerr); });

    auto* placeholders = app.add_subcommand("placeholders", "Write 110 simple placeholder course sources");
    placeholders->add_option("DIR", a, "Sources folder to write")->required();
    placeholders->callback([&] { code = CourseTool::Placeholders(a, std::cerr); });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const std::exception& e) {
        std::cerr << "kelvarin-course: " << e.what() << '\n';
        return 2;
    }
    return code;
}
