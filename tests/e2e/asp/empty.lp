% nothing at all: one empty answer set
