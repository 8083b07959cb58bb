-- Saved queries of the front-end file. They name the tables without a schema, so they resolve to
-- the data file that the front end links to.

CREATE VIEW qryCompanyGroup AS
  SELECT GroupID, Company, "Group", Form, PrintGroup,
         COALESCE(Company, '') || ' - ' || COALESCE("Group", '') AS CompanyGroup
  FROM Groups
  ORDER BY Company COLLATE NOCASE, "Group" COLLATE NOCASE, GroupID;

CREATE VIEW qryAllData AS
  SELECT MBTI.*,
         COALESCE(Groups.Company, '') || ' - ' || COALESCE(Groups."Group", '') AS CompanyGroup,
         Groups.PrintGroup AS PrintGroup,
         MBTI.PrintMe AS "MBTI.PrintMe",
         Groups.PrintMe AS "Groups.PrintMe",
         TRIM(COALESCE(MBTI.LAST_NAME, '') || ', ' || COALESCE(MBTI.FIRST_NAME, ''), ', ') AS Name
  FROM MBTI JOIN Groups ON Groups.GroupID = MBTI.GroupID
  ORDER BY MBTI.LAST_NAME COLLATE NOCASE, MBTI.FIRST_NAME COLLATE NOCASE, MBTI.PartID;

CREATE VIEW qryAllNameSort AS
  SELECT MBTI.PartID, MBTI.LAST_NAME, MBTI.FIRST_NAME,
         COALESCE(Groups.Company, '') || ' - ' || COALESCE(Groups."Group", '') AS CompanyGroup,
         MBTI.GroupID
  FROM MBTI JOIN Groups ON Groups.GroupID = MBTI.GroupID
  ORDER BY MBTI.LAST_NAME COLLATE NOCASE, MBTI.FIRST_NAME COLLATE NOCASE, MBTI.PartID;

CREATE VIEW qryGroups AS
  SELECT GroupID, COALESCE(Company, '') || ' - ' || COALESCE("Group", '') AS CompanyGroup
  FROM Groups
  ORDER BY Company COLLATE NOCASE, "Group" COLLATE NOCASE, GroupID;

CREATE VIEW qryNames AS
  SELECT MBTI.PartID, MBTI.Form, MBTI.LAST_NAME,
         TRIM(COALESCE(MBTI.FIRST_NAME, '') || ' ' || COALESCE(MBTI.LAST_NAME, '')) AS FullName,
         COALESCE(Groups.Company, '') || ' - ' || COALESCE(Groups."Group", '') AS CompanyGroup
  FROM MBTI JOIN Groups ON Groups.GroupID = MBTI.GroupID
  ORDER BY MBTI.LAST_NAME COLLATE NOCASE, MBTI.FIRST_NAME COLLATE NOCASE, MBTI.PartID;

CREATE VIEW qryMBTI AS
  SELECT * FROM MBTI
  ORDER BY LAST_NAME COLLATE NOCASE, FIRST_NAME COLLATE NOCASE, PartID;

CREATE VIEW CompanyG AS
  SELECT Company, "Group", GroupID,
         COALESCE(Company, '') || ' - ' || COALESCE("Group", '') AS CompanyGroup,
         Counter, PrintGroup, Form,
         COALESCE(Company, '') || ' - ' || COALESCE("Group", '') || ' (' ||
           CASE Form WHEN 'M' THEN 'Form M' WHEN 'G' THEN 'Form G' ELSE 'PCI' END || ')' AS CGForm
  FROM Groups;
