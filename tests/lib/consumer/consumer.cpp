// A program of someone else's, built against an installed libsorivant: it
// converts its argument with the default dictionary and explains the result.
#include <sorivant/sorivant.h>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    try {
        const sorivant::api::Dictionary dic;
        std::cout << dic.Convert(std::string_view(argv[1])) << '\n';
        for (const auto& s : dic.Explain(std::string_view(argv[1])))
            std::cout << s.position << ' ' << s.dictionaryLine << ' ' << s.source << ' '
                      << s.dialect << '\n';
        sorivant::api::Dictionary("no-such.dic");
    } catch (const sorivant::api::Error& e) {
        std::cout << "error: " << e.file() << ' ' << e.line() << '\n';
        return 0;
    }
    return 1;
}
