#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The plural rule of a catalogue: the C expression of its Plural-Forms header, in n, giving the
// index of the form to use for the count n ("n != 1" in English; Russian's tells 1, 2-4 and 5
// apart). Numbers, n, parentheses, ! * / % + - < > <= >= == != && || and ?: are known, with
// C's precedence; the arithmetic is unsigned, and a division by zero gives 0.
class PluralRule {
public:
    // Nothing when the text is no such expression.
    static std::optional<PluralRule> Parse(std::string_view expression);

    unsigned long long evaluate(unsigned long long n) const;

private:
    enum class Op {
        Number,
        N,
        Not,
        Multiply,
        Divide,
        Remainder,
        Add,
        Subtract,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Equal,
        NotEqual,
        And,
        Or,
        Choice
    };
    struct Node {
        Op op = Op::Number;
        unsigned long long value = 0; // Number
        int a = -1, b = -1, c = -1;   // the operands, indexes into m_nodes
    };
    class Parser;

    unsigned long long evaluate(int node, unsigned long long n) const;

    std::vector<Node> m_nodes;
    int m_root = -1;
};
