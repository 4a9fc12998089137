// What sorivant-convert tells its user: exit statuses, usage, and the words
// of its messages. Messages go to standard error in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/codecs/TextEncoding.h"
#include "core/dictionary/Dictionary.h"
#include "core/reasons/AnalyserWords.h"
#include "core/reasons/EncodingWords.h"
#include "lib/Batch.h"
#include "lib/ConvertFile.h"

namespace sorivant::cli {

// Exit statuses scripts can rely on; the usage text lists them.
enum Exit {
    kOk = 0,
    kDictionaryFailed = 1,
    kUsage = 2,
    kInputOutput = 3,
    kDeadRows = 4,
    kDamagedDictionary = 5,
    kEmptyDictionary = 6,
};

std::string_view UsageText();
// The version, and which conversion this build runs.
std::string VersionText();

// The conversion that reads words cannot run; --exact can.
std::string AnalyserFailure(AnalyserProblem problem, std::string_view detail);

// Writes "sorivant-convert: " and the message, then a line end, to stderr.
void Complain(std::string_view message);

// 「name」を読み込めません: reason。
std::string ReadFailure(std::string_view name, int error);
// 「name」に書き込めません: reason。
std::string WriteFailure(std::string_view name, int error);
// The first undecodable byte of an input, 1-based.
std::string UndecodableInput(std::string_view name, std::size_t badByte, TextEncoding encoding);

// Standard output is the input file: refused before reading.
std::string SameFileRefused(std::string_view name);
// An output file left as it was after a failure.
std::string NotReplaced(std::string_view name);
std::string ReadOnlyRefused(std::string_view name);
// Writing an output in place failed part-way; the new text is whole in keptIn.
std::string NewTextKept(std::string_view keptIn);
std::string AttributesLost(std::string_view name);

// What a conversion's outcome tells the user, in order: its failure first,
// then the notes; and the exit status it calls for.
std::vector<std::string> OutcomeMessages(const lib::ConvertOutcome& outcome,
                                         std::string_view inName, std::string_view outName);
int OutcomeStatus(const lib::ConvertOutcome& outcome);

// Batch mode: an input the plan leaves out; what one file's conversion tells
// the user (its failure, or the characters its output could not hold; empty
// when nothing); "変換 3 件、スキップ 1 件、失敗 0 件".
std::string BatchNoteText(const lib::BatchNote& note);
std::vector<std::string> BatchFileMessages(const lib::BatchItem& item,
                                           const lib::ConvertOutcome& outcome);
std::string SummaryText(const lib::BatchSummary& summary);

// Why the dictionary could not be loaded, with its file and line.
std::string DictionaryFailure(const DictionaryError& error);

// That a dictionary without rows converts nothing, or "" when it has rows.
std::string EmptyDictionaryWarning(const Dictionary& dic);

// Which lines of the dictionary hold undecodable bytes, or "" when none do.
std::string DamagedDictionaryWarning(const Dictionary& dic);

}  // namespace sorivant::cli
