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

// When standard output is a pipe, lets it hold bytes bytes, so that a block
// written at once goes through in one turn of the writer and the reader
// rather than in many; where the system cannot, the pipe stays as it is.
void EnlargeOutputPipe(int bytes);

}  // namespace sorivant
