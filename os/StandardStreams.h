// Standard streams the program may have been started without.
#pragma once

namespace sorivant {

// Which standard streams were closed at start. Each closed one is reopened on
// the null device so no file opened later can take its place; the program
// still reports it as closed when it is used.
struct StandardStreams {
    bool inputClosed = false;
    bool outputClosed = false;
};
StandardStreams PrepareStandardStreams();

}  // namespace sorivant
