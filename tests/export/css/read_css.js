// Reads an exported style sheet with css-tree and prints, as JSON, what the
// export test checks: every rule's selector and declarations, whether each
// declaration's value is valid for its property, and the clip-path's shape.
// Arguments: the style sheet, then the css-tree folder (Debian's
// node-css-tree), named so that any node finds it.
'use strict';
const fs = require('fs');
const csstree = require(process.argv[3]);

const text = fs.readFileSync(process.argv[2], 'utf8');
const errors = [];
const ast = csstree.parse(text, {
  positions: true,
  onParseError: (e) => errors.push(e.formattedMessage || e.message),
});

const rules = [];
csstree.walk(ast, {
  visit: 'Rule',
  enter(rule) {
    const declarations = [];
    rule.block.children.forEach((d) => {
      const match = csstree.lexer.matchDeclaration(d);
      const entry = { property: d.property, valid: !match.error, value: csstree.generate(d.value) };
      if (match.error) entry.error = match.error.message;
      if (d.property === 'clip-path') entry.shape = shapeOf(d.value);
      if (d.property === 'background-image') {
        csstree.walk(d.value, { visit: 'Url', enter(u) { entry.url = u.value; } });
      }
      declarations.push(entry);
    });
    rules.push({ selector: csstree.generate(rule.prelude), declarations });
  },
});

// The basic shape's arguments: lengths in pixels, grouped at the commas.
function shapeOf(value) {
  let shape = null;
  csstree.walk(value, {
    visit: 'Function',
    enter(f) {
      if (shape) return;
      shape = { name: f.name, groups: [[]] };
      f.children.forEach((node) => {
        const groups = shape.groups;
        if (node.type === 'Operator' && node.value === ',') groups.push([]);
        else if (node.type === 'Identifier') groups[groups.length - 1].push(node.name);
        else if (node.type === 'Dimension') groups[groups.length - 1].push(Number(node.value) + node.unit);
        else if (node.type === 'Number') groups[groups.length - 1].push(Number(node.value) + '');
      });
    },
  });
  return shape;
}

process.stdout.write(JSON.stringify({ errors, rules }));
