/*
 * Compiles a plural expression into a flat vector of nodes and evaluates it for a count. Parse
 * runs the nested Parser, whose methods consume the text from m_pos and return the index of the
 * node they built, or -1, which their callers pass up so that one failure rejects the whole text.
 * Operands are added before their operator: "n != 1" becomes node 0 for n, node 1 for the number
 * and node 2 for the comparison, which is the root. evaluate then walks down from the root.
 */
#include "i18n/PluralRule.h"

#include <cctype>

// A recursive descent over the expression, one function per level of C's precedence.
class PluralRule::Parser {
public:
    Parser(std::string_view text, std::vector<Node>& nodes) : m_text(text), m_nodes(nodes) {}

    // The whole text as one expression; -1 when it is not one.
    int parseAll() {
        const int root = choice();
        skipSpace();
        // Text left over after a complete expression makes it invalid: "n 1" stops at the 1.
        return m_pos == m_text.size() ? root : -1;
    }

private:
    // Deep enough for any real rule, and a bound on the recursion for a broken catalogue.
    static constexpr int MaxDepth = 64;

    int choice() {
        // Counted here and in unary(), through which all nesting passes; a pair of parentheses
        // costs two, so 31 nested pairs fit. The early return leaves m_depth raised, which does
        // not matter because -1 ends the parse.
        if (++m_depth > MaxDepth)
            return -1;
        const int condition = binary(0);
        int result = condition;
        if (condition >= 0 && take("?")) {
            // Both branches are parsed by choice() itself, so "n ? 0 : n ? 1 : 2" groups to the
            // right, as in C.
            const int yes = choice();
            const int no = yes >= 0 && take(":") ? choice() : -1;
            result = no >= 0 ? add({Op::Choice, 0, condition, yes, no}) : -1;
        }
        --m_depth;
        return result;
    }

    // The binary operators from the loosest (||) to the tightest (* / %).
    int binary(int level) {
        static constexpr int Levels = 6;
        if (level == Levels)
            return unary();
        // The left side grows in the loop, so "n - 1 - 1" is (n - 1) - 1. Tighter levels run
        // first: in "n % 10 == 1" the remainder is built before == is looked for.
        int left = binary(level + 1);
        while (left >= 0) {
            const std::optional<Op> op = binaryOperator(level);
            if (!op)
                break;
            const int right = binary(level + 1);
            left = right >= 0 ? add({*op, 0, left, right}) : -1;
        }
        return left;
    }

    std::optional<Op> binaryOperator(int level) {
        switch (level) {
        case 0:
            return take("||") ? std::optional(Op::Or) : std::nullopt;
        case 1:
            return take("&&") ? std::optional(Op::And) : std::nullopt;
        case 2:
            if (take("=="))
                return Op::Equal;
            return take("!=") ? std::optional(Op::NotEqual) : std::nullopt;
        case 3:
            // The longer tokens are tried first; "<" would otherwise match the start of "<=" and
            // leave the "=" behind.
            if (take("<="))
                return Op::LessEqual;
            if (take(">="))
                return Op::GreaterEqual;
            if (take("<"))
                return Op::Less;
            return take(">") ? std::optional(Op::Greater) : std::nullopt;
        case 4:
            if (take("+"))
                return Op::Add;
            return take("-") ? std::optional(Op::Subtract) : std::nullopt;
        default:
            if (take("*"))
                return Op::Multiply;
            if (take("/"))
                return Op::Divide;
            return take("%") ? std::optional(Op::Remainder) : std::nullopt;
        }
    }

    int unary() {
        if (++m_depth > MaxDepth)
            return -1;
        int result = -1;
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '!' &&
            (m_pos + 1 == m_text.size() || m_text[m_pos + 1] != '=')) {
            ++m_pos;
            const int operand = unary();
            result = operand >= 0 ? add({Op::Not, 0, operand}) : -1;
        } else if (take("(")) {
            const int inner = choice();
            result = inner >= 0 && take(")") ? inner : -1;
        } else if (take("n")) {
            result = add({Op::N});
        } else {
            result = number();
        }
        --m_depth;
        return result;
    }

    int number() {
        unsigned long long value = 0;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            value = value * 10 + static_cast<unsigned>(m_text[m_pos] - '0');
            // Checked at each digit, so the value cannot overflow: 4294967295 is accepted,
            // 4294967296 is not.
            if (value > 0xFFFFFFFFu)
                return -1;
            ++m_pos;
        }
        return m_pos > start ? add({Op::Number, value}) : -1;
    }

    // Consumes the token only on a match, so callers can try one token after another; skipped
    // spaces stay skipped.
    bool take(std::string_view token) {
        skipSpace();
        if (m_text.substr(m_pos, token.size()) != token)
            return false;
        m_pos += token.size();
        return true;
    }

    void skipSpace() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    // Nodes refer to each other by index because the vector may move its elements as it grows.
    int add(Node node) {
        m_nodes.push_back(node);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    std::string_view m_text;
    std::vector<Node>& m_nodes;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

std::optional<PluralRule> PluralRule::Parse(std::string_view expression) {
    PluralRule rule;
    rule.m_root = Parser(expression, rule.m_nodes).parseAll();
    if (rule.m_root < 0)
        return std::nullopt;
    return rule;
}

unsigned long long PluralRule::evaluate(unsigned long long n) const {
    return evaluate(m_root, n);
}

unsigned long long PluralRule::evaluate(int index, unsigned long long n) const {
    const Node& node = m_nodes[static_cast<std::size_t>(index)];
    // Called only where a case needs them, so &&, || and ?: leave the unneeded operand
    // unevaluated, as in C.
    const auto a = [&] { return evaluate(node.a, n); };
    const auto b = [&] { return evaluate(node.b, n); };
    switch (node.op) {
    case Op::Number:
        return node.value;
    case Op::N:
        return n;
    case Op::Not:
        return a() == 0;
    case Op::Multiply:
        return a() * b();
    case Op::Divide: {
        const unsigned long long divisor = b();
        return divisor == 0 ? 0 : a() / divisor;
    }
    case Op::Remainder: {
        const unsigned long long divisor = b();
        return divisor == 0 ? 0 : a() % divisor;
    }
    case Op::Add:
        return a() + b();
    case Op::Subtract:
        // Wraps below zero: for n = 1, "n - 2" is the largest unsigned value, not -1.
        return a() - b();
    case Op::Less:
        return a() < b();
    case Op::Greater:
        return a() > b();
    case Op::LessEqual:
        return a() <= b();
    case Op::GreaterEqual:
        return a() >= b();
    case Op::Equal:
        return a() == b();
    case Op::NotEqual:
        return a() != b();
    case Op::And:
        return a() != 0 && b() != 0;
    case Op::Or:
        return a() != 0 || b() != 0;
    case Op::Choice:
        return a() != 0 ? b() : evaluate(node.c, n);
    }
    return 0;
}
