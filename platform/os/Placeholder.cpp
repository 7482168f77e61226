// Operating-system services of the suite.
