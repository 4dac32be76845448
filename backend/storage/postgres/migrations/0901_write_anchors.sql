-- Read-write transactions run at snapshot isolation, which stops two transactions from both
-- changing one row but not two transactions that each change only what the other read. Each
-- one therefore also writes, at its commit, the anchor rows of what its reads depended on: one
-- per player whose rows it touched, one per display name it looked up. Two transactions on the
-- same player thus share a row, and the later one reruns. `writes` only counts.
CREATE TABLE write_anchors (
    family TEXT NOT NULL,
    key    TEXT NOT NULL,
    writes BIGINT NOT NULL,
    PRIMARY KEY (family, key)
) WITH (fillfactor = 50);
