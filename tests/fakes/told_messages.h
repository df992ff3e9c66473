#pragma once

#include <string>
#include <vector>

#include "platform/message_boxes.h"
#include "platform/problem_reports.h"

// Keeps the message boxes the game showed, as "caption|text".
struct ShownBoxes final : platform::MessageBoxes {
    void show(const std::string& caption, const std::string& text) override { shown.push_back(caption + "|" + text); }
    std::vector<std::string> shown;
};

// Keeps the problem lines the game reported.
struct ReportedProblems final : platform::ProblemReports {
    void report(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};
