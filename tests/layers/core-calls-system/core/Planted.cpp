/*
 * Gives an environment variable's value as a string, empty when unset.
 */
#include <string>

std::string First(const char* name) {
    if (const char* value = getenv(name)) return value;
    return {};
}
