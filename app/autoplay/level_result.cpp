/*
 * Writes one result as a single line of text, adding the reward, the coins, the reason for failing
 * and the on-the-way mark only where the result has them.
 */
#include "app/autoplay/level_result.hpp"

#include <iomanip>
#include <ostream>

namespace autoplay {

void printResult(std::ostream& out, const LevelResult& r) {
    out << "mode " << r.mode << " level " << r.level << ": " << (r.completed ? "completed in " : "not completed after ")
        << std::fixed << std::setprecision(2) << r.seconds << std::defaultfloat << " s";
    if (r.reward) out << ", reward " << *r.reward;
    if (r.coins) out << ", coins " << *r.coins;
    if (!r.problem.empty()) out << " (" << r.problem << ")";
    if (!r.requested) out << " [on the way]";
    out << "\n";
}

}  // namespace autoplay
