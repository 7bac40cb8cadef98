# The numpy peer of the plotter's grid-combining benchmark: reads grids of node values (raw
# little-endian doubles, rows x columns given on the command line), sums them as noise levels,
# 10 log10 (sum of 10^(L/10)), and writes the result in the same form.
#
#   numpy_energy_sum.py rows columns output input1 input2 ...
import sys

import numpy as np


def main():
    rows, columns, output = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    energy = np.zeros((rows, columns))
    for name in sys.argv[4:]:
        energy += np.power(10.0, np.fromfile(name, dtype="<f8").reshape(rows, columns) / 10.0)
    (10.0 * np.log10(energy)).astype("<f8").tofile(output)


if __name__ == "__main__":
    main()
