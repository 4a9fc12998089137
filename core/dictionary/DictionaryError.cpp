/*
 * Turns a failure's kind, system error number and detail into Japanese text, and builds the
 * exception that carries it. The constructor passes its arguments through DictionaryReasonText for
 * the bare reason, then through DictionaryFailureAccount, which puts the file and line in front;
 * that full account becomes what(). The bare reason is kept separately, so a caller can show it
 * without the place.
 */
#include "core/dictionary/DictionaryError.h"

#include <utility>

#include "core/dictionary/Dictionary.h"
#include "core/reasons/SystemReason.h"

namespace sorivant {
namespace {

constexpr const char* kLineForm = "どの行も「標準語,広島弁」の形で書いてください。";

}  // namespace

std::string DictionaryReasonText(DictionaryError::Why why, int systemError,
                                 const std::string& detail) {
    using Why = DictionaryError::Why;
    switch (why) {
        case Why::Described:
            return detail;
        case Why::NoName:
            return "辞書ファイルが選ばれていません。";
        case Why::NameNotText:
            return "辞書ファイルの名前に使えない文字が含まれています。";
        case Why::NameHasFolder:
            return "辞書ファイルの名前にフォルダーは含められません。";
        case Why::NotFound:
            return detail.empty() ? "ファイルが見つかりません。"
                                  : "ファイルが見つかりません。探したフォルダー: " + detail;
        case Why::CannotOpen:
            return SystemReason(systemError) + "。";
        case Why::CannotRead:
            return "読み込めません。" + SystemReason(systemError) + "。";
        case Why::TooLarge:
            return "ファイルが大きすぎます。辞書は " + std::to_string(Dictionary::kMaxRows) +
                   " 行、1 行 " + std::to_string(Dictionary::kMaxLineBytes) +
                   " バイトまでなので、" + std::to_string(Dictionary::kMaxFileBytes) +
                   " バイトを超えるファイルは読みません。";
        case Why::LineTooLong:
            return "行が長すぎます。1 行は " + std::to_string(Dictionary::kMaxLineBytes) +
                   " バイトまでです。";
        case Why::EmptyLine:
            return std::string("空の行です。") + kLineForm;
        case Why::NoComma:
            return std::string("カンマ「,」がありません。") + kLineForm;
        case Why::EmptySource:
            return "行がカンマ「,」で始まっています。置き換える元の語が空の行は使えません。";
        case Why::TooManyRows:
            // The row named is the first one refused: with a limit of 10000 the text says 10001.
            return "辞書は " + std::to_string(Dictionary::kMaxRows) + " 行までです。" +
                   std::to_string(Dictionary::kMaxRows + 1) + " 行目からは読めません。";
    }
    // Reached only by a value that is none of the enumerators; with no default label, a compiler
    // can warn when a new one lacks a case.
    return detail;
}

std::string DictionaryFailureAccount(const std::string& file, std::size_t line,
                                     const std::string& reason) {
    // A dictionary built in memory, or no file chosen yet, has no name to give.
    if (file.empty() && line == 0) return reason;
    std::string where = file.empty() ? "辞書" : "辞書ファイル「" + file + "」";
    if (line > 0) where += "の " + std::to_string(line) + " 行目";
    return where + ": " + reason;
}

// The base is initialized first, so it reads file and detail before they are moved from. reason_
// is built from the members and must stay declared after detail_.
DictionaryError::DictionaryError(Why why, std::string file, std::size_t line, int systemError,
                                 std::string detail)
    : std::runtime_error(
          DictionaryFailureAccount(file, line, DictionaryReasonText(why, systemError, detail))),
      why_(why),
      file_(std::move(file)),
      line_(line),
      systemError_(systemError),
      detail_(std::move(detail)),
      reason_(DictionaryReasonText(why_, systemError_, detail_)) {}

// The words travel as detail, which DictionaryReasonText returns unchanged for Described.
DictionaryError::DictionaryError(std::string file, std::size_t line, std::string reason)
    : DictionaryError(Why::Described, std::move(file), line, 0, std::move(reason)) {}

}  // namespace sorivant
